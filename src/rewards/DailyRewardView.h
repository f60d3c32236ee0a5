#pragma once
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Button;
}

namespace Korvan {

class DailyRewardMenu;

// The daily reward's panel: the track and its back button. It opens by itself at menu start on a
// day a reward can be given.
class DailyRewardView final : public Engine::BehaviourOf<DailyRewardView, Common::MenuViewBase> {
public:
    Engine::Button* _back = nullptr;
    DailyRewardMenu* dailyRewardMenu = nullptr;

    bool CanGiveReward() const;
    bool IsDue() const override { return CanGiveReward(); }

    static void Fields(auto& field) {
        field(&Self::_back);
        field(&Self::dailyRewardMenu);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Signal<>::Handle _backHandle = 0;
};

}
