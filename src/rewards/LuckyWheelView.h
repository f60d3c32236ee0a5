#pragma once
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Button;
}

namespace Korvan {

class LuckyWheelMenu;

// The lucky wheel's panel. Its back button does nothing while the wheel turns or reveals.
class LuckyWheelView final : public Engine::BehaviourOf<LuckyWheelView, Common::MenuViewBase> {
public:
    Engine::Button* _back = nullptr;
    LuckyWheelMenu* _luckyWheelMenu = nullptr;

    void Back();

    static void Fields(auto& field) {
        field(&Self::_back);
        field(&Self::_luckyWheelMenu);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Signal<>::Handle _backHandle = 0;
};

}
