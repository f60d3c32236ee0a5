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

    QuitMenuView() = default;
    QuitMenuView(const QuitMenuView& other) : BehaviourOf(other), _quit(other._quit), _cancel(other._cancel) {}

    void Quit();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::ObjectRemap& remap) override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Signal<>::Handle _quitHandle = 0;
    Engine::Signal<>::Handle _cancelHandle = 0;
};

}
