#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"

#include <cstdint>
#include <vector>

namespace Korvan::Engine {
class Button;
class SceneObject;
class Slider;
class Text;
}

namespace Korvan::Common {

// One upgrade row (engine, handling or brake): the level, the next level, the price or "FREE",
// and two bars. A press of its button reports the price it shows; the panel applies the upgrade.
class CarUpgradeItemView final : public Engine::BehaviourOf<CarUpgradeItemView> {
public:
    Engine::Button* _upgrade = nullptr;
    Engine::Text* _price = nullptr;
    std::vector<Engine::Text*> _currentLevel;
    Engine::Text* _nextLevel = nullptr;
    Engine::SceneObject* _nextLevelGroup = nullptr;
    Engine::Slider* _maxProgress = nullptr;
    Engine::Slider* _levelProgress = nullptr;

    Engine::Signal<std::uint32_t> UpgradeValue;

    void UpdateValues(std::int32_t level, std::uint32_t price, bool maxLevel);
    void UpdateProgress(float currentProgress, float maxProgress);
    // The price a press reports.
    std::uint32_t PriceAction() const { return _priceAction; }

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_upgrade);
        field(&Self::_price);
        field(&Self::_currentLevel);
        field(&Self::_nextLevel);
        field(&Self::_nextLevelGroup);
        field(&Self::_maxProgress);
        field(&Self::_levelProgress);
        field.Shown(&Self::_priceAction, "priceAction");
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    std::uint32_t _priceAction = 0;
    Engine::Signal<>::Handle _upgradeHandle = 0;
};

}
