#pragma once
#include "engine/app/DeviceInput.h"
#include "engine/scene/BehaviourOf.h"

#include <cstdint>

namespace Korvan::Engine {

class SceneObject;

// A key or controller button that works a widget: while the action is held, the widget on this
// object is held down as a pointer would hold it, and letting go clicks it. It answers only when a
// pointer at the widget's centre would reach it, so a panel over it (the pause menu over the HUD)
// takes the key instead. With toggles set, the action shows and hides that object instead (the
// frame counter on F3). A press in the frame that switched it on was meant for what was there
// before (Esc that opened the pause menu does not also work the menu's own Esc button).
class ActionShortcut final : public BehaviourOf<ActionShortcut> {
public:
    DeviceAction action = DeviceAction::Submit;
    SceneObject* toggles = nullptr;

    ActionShortcut() = default;
    ActionShortcut(DeviceAction a, SceneObject* target = nullptr) : action(a), toggles(target) {}

    bool IsHolding() const { return holding_; }
    // Lets go of a widget held as a pointer would hold it: every pointer handler on it hears the up,
    // and with click the active ones are clicked, as when a pointer lifts over it.
    static void Release(SceneObject& widget, bool click);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(auto& field) {
        field(&Self::action, "action");
        field(&Self::toggles);
        field.Shown(&Self::holding_, "holding");
    }

private:
    bool Reachable() const;
    void Release(bool click);

    bool holding_ = false;
    std::int64_t enabledFrame_ = -1;
};

}
