/*
 * Works a widget from a device action, or shows and hides another object with it. Update keeps the
 * hold: a fresh press that passes Reachable sends the down, and the loss of the action or a
 * disable ends it through Release. The static Release holds the up and click delivery that
 * FocusNavigator uses as well.
 */
#include "engine/ui/ActionShortcut.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/RectTransform.h"

namespace Korvan::Engine {

void ActionShortcut::OnEnable() { enabledFrame_ = Time::FrameCount(); }

void ActionShortcut::Update() {
    Application* app = Application::Current();
    if (!app) return;
    const DeviceInput& devices = app->Backend().Devices();
    const bool pressed = devices.Pressed(action) && Time::FrameCount() != enabledFrame_;
    if (toggles) {
        if (pressed) toggles->SetActive(!toggles->ActiveSelf());
        return;
    }
    if (!holding_ && pressed && Reachable()) {
        holding_ = true;
        PointerEvents::Down(GetSceneObject());
    } else if (holding_ && !devices.Held(action)) {
        Release(true);
    }
}

void ActionShortcut::OnDisable() {
    // Hidden while held: the widget is let go, but not clicked.
    if (holding_) Release(false);
}

void ActionShortcut::Release(bool click) {
    // Cleared before any handler runs, so if one disables this shortcut, OnDisable finds no hold
    // left to release a second time.
    holding_ = false;
    Release(GetSceneObject(), click);
}

void ActionShortcut::Release(SceneObject& object, bool click) {
    // Every handler that took the down hears the up, even one hidden by now, so that a hold button
    // never stays held.
    for (std::size_t i = 0; i < object.Behaviours().size(); ++i) {
        if (auto* handler = dynamic_cast<IPointerHandler*>(object.Behaviours()[i].get())) handler->OnPointerUp();
    }
    // Checked after the ups, since one of their handlers may have hidden the object.
    if (!click || !object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.Behaviours().size(); ++i) {
        Behaviour* behaviour = object.Behaviours()[i].get();
        if (!behaviour->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerClickHandler*>(behaviour)) handler->OnPointerClick();
    }
}

bool ActionShortcut::Reachable() const {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return false;
    // The handler is the nearest one at or above what was hit, so a label lying over the centre
    // still counts as this widget.
    const EventSystem::Hit hit = EventSystem::Current().Raycast(rect->ToScreen(rect->ScreenRect().Center()));
    return hit.handler == &GetSceneObject() && hit.interactable;
}

}
