#pragma once
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Button;
}

namespace Korvan::MenuScene {

// Asks whether to leave the game (Esc on the main menu): quit ends it, cancel goes back.
class QuitMenuView final : public Engine::BehaviourOf<QuitMenuView, Common::MenuViewBase> {
public:
    Engine::Button* _quit = nullptr;
    Engine::Button* _cancel = nullptr;

    void Quit();

    static void Fields(auto& field) {
        field(&Self::_quit);
        field(&Self::_cancel);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Signal<>::Handle _quitHandle = 0;
    Engine::Signal<>::Handle _cancelHandle = 0;
};

}
