/*
 * Keeps one focused widget and turns the move and submit actions into focus changes and presses.
 * Update first replaces a focus that was lost, then applies moves, then starts or ends a hold, so
 * a move and a submit in the same frame press the newly focused widget. The trail works as a
 * stack: Remember pushes a widget that lost the focus, and Recall pops back to the newest one that
 * can take it.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/app/Application.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

#include <cmath>
#include <limits>

namespace Korvan::Engine {

namespace {

constexpr float kAcrossWeight = 2.0f;  // a widget off to the side counts as this much further away

// The widget must have a RectTransform. TakesFocus checks this before calling, and the widgets
// Move passes have been through TakesFocus.
glm::vec2 CentreOf(const SceneObject& widget) {
    const RectTransform& rect = *widget.GetComponent<RectTransform>();
    return rect.ToScreen(rect.ScreenRect().Center());
}

bool TakesFocus(const SceneObject& object) {
    const Selectable* selectable = object.GetComponent<Selectable>();
    if (!selectable || !selectable->IsActiveAndEnabled() || !selectable->IsInteractable()) return false;
    if (!object.GetComponent<RectTransform>()) return false;
    const EventSystem::Hit hit = EventSystem::Current().Raycast(CentreOf(object));
    return hit.handler == &object && hit.interactable;
}

}

SceneObject* FocusNavigator::Focused() { return current_ ? current_->focused_ : nullptr; }

void FocusNavigator::OnEnable() {
    current_ = this;
    candidates_.reserve(64);
    focused_ = initial;
}

void FocusNavigator::OnDisable() {
    // The held widget hears its up, or it would stay pressed, but it is not clicked.
    if (holding_ && focused_) ActionShortcut::Release(*focused_, false);
    holding_ = false;
    focused_ = nullptr;
    trailSize_ = 0;
    // Another navigator may have been enabled since and must stay current.
    if (current_ == this) current_ = nullptr;
}

void FocusNavigator::Remember(SceneObject& widget) {
    if (trailSize_ == kTrail) {
        // With A, B, C, D stored, adding E leaves B, C, D, E.
        for (int i = 1; i < kTrail; ++i) trail_[i - 1] = trail_[i];
        --trailSize_;
    }
    trail_[trailSize_++] = &widget;
}

SceneObject* FocusNavigator::Recall() {
    for (int i = trailSize_ - 1; i >= 0; --i) {
        SceneObject* widget = trail_[i];
        if (!widget->IsDestroyed() && widget->ActiveInHierarchy() && TakesFocus(*widget)) {
            // Drops the widget found and the newer ones: if only B of A, B, C can take the focus,
            // the size becomes 1 and A remains.
            trailSize_ = i;
            return widget;
        }
    }
    return nullptr;
}

void FocusNavigator::Collect(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (TakesFocus(object)) candidates_.push_back(&object);
    for (const Transform* child : object.GetTransform().Children()) Collect(child->GetSceneObject());
}

void FocusNavigator::Gather() {
    candidates_.clear();
    for (Canvas* canvas : Canvas::Live()) {
        if (canvas->IsRoot()) Collect(canvas->GetSceneObject());
    }
}

bool FocusNavigator::StillFocusable() const {
    return focused_ && !focused_->IsDestroyed() && focused_->ActiveInHierarchy() && TakesFocus(*focused_);
}

void FocusNavigator::Move(glm::vec2 direction) {
    Gather();
    if (candidates_.empty()) {
        focused_ = nullptr;
        return;
    }
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!StillFocusable()) {
        // With no focus to start from, the direction is ignored. Squared distances are enough, as
        // they are only compared.
        const glm::vec2 centre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
        for (SceneObject* candidate : candidates_) {
            const glm::vec2 d = CentreOf(*candidate) - centre;
            const float score = d.x * d.x + d.y * d.y;
            if (score < bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        focused_ = best;
        return;
    }
    const glm::vec2 from = CentreOf(*focused_);
    for (SceneObject* candidate : candidates_) {
        if (candidate == focused_) continue;
        const glm::vec2 d = CentreOf(*candidate) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < 1.0f) continue;  // not that way
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // For a move right, a widget 100 to the right scores 100, while one 60 right and 30 down
        // scores 60 + 2 * 30 = 120 and loses, though it is nearer.
        const float score = along + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) focused_ = best;
}

void FocusNavigator::Update() {
    Application* app = Application::Current();
    if (!app) return;
    const DeviceInput& devices = app->Backend().Devices();
    // Skipped during a hold: a widget covered as a result of its own press must keep the focus to
    // get its up.
    if (!holding_) {
        if (focused_ && !StillFocusable()) {
            if (!focused_->IsDestroyed()) Remember(*focused_);
            focused_ = nullptr;
        }
        if (!focused_ && trailSize_ > 0) focused_ = Recall();
    }
    // Screen y grows downward.
    if (devices.Pressed(DeviceAction::MoveLeft)) Move({-1.0f, 0.0f});
    if (devices.Pressed(DeviceAction::MoveRight)) Move({1.0f, 0.0f});
    if (devices.Pressed(DeviceAction::MoveUp)) Move({0.0f, -1.0f});
    if (devices.Pressed(DeviceAction::MoveDown)) Move({0.0f, 1.0f});

    if (holding_) {
        if (!devices.Held(DeviceAction::Submit)) {
            // Cleared first, so that a click handler that disables the navigator does not make
            // OnDisable release the widget again.
            holding_ = false;
            if (focused_ && !focused_->IsDestroyed()) ActionShortcut::Release(*focused_, true);
        }
        return;
    }
    if (!devices.Pressed(DeviceAction::Submit)) return;
    if (!StillFocusable()) {
        // Enter with nothing in focus shows where the focus is; it presses nothing yet.
        focused_ = nullptr;
        // The zero direction is never read, because a null focus sends Move to its
        // nearest-to-centre search.
        Move({0.0f, 0.0f});
        return;
    }
    // Set before the down, so if a handler disables the navigator, OnDisable still lets the widget
    // go.
    holding_ = true;
    PointerEvents::Down(*focused_);
}

void FocusNavigator::Inspect(Readout& out) const { out.Add("focused", focused_ ? focused_->Name() : std::string()); }

}
