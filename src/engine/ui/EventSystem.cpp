/*
 * Finds the widget under a pointer and delivers downs, drags, ups and clicks to its handlers. Cast
 * tries the canvases from front to back, searches each tree with TopmostAt and climbs from the
 * object found to the nearest one with handlers. PointerDown stores that object in the pointer's
 * slot, and later moves and the up go to it, whatever lies under the pointer by then. Handlers may
 * change or destroy widgets between events, so a move or an up first looks the stored target up
 * through Reachable.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/IPointerHandler.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/Widgets.h"

#include <glm/matrix.hpp>

#include <algorithm>

namespace Korvan::Engine {

namespace {

bool IsHandler(const Behaviour& behaviour) {
    return dynamic_cast<const IPointerHandler*>(&behaviour) || dynamic_cast<const IPointerClickHandler*>(&behaviour) ||
           dynamic_cast<const IPointerDragHandler*>(&behaviour);
}

// True takes the whole subtree out of the search, because TopmostAt returns before it visits the
// children. A group further down cannot win the pointer back, not even with ignoreParentGroups.
bool PassesPointerThrough(const SceneObject& object, bool mouse) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    if (group && group->Enabled() && !group->blocksRaycasts) return true;
    // A thumb control nobody can see is there for fingers only: a click on its empty spot is not a press.
    if (!mouse) return false;
    const TouchControl* control = object.GetComponent<TouchControl>();
    return control && control->IsActiveAndEnabled() && !control->Shown();
}

bool IsRaycastTarget(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->IsActiveAndEnabled()) continue;
        if (const auto* graphic = dynamic_cast<const Graphic*>(behaviour.get()); graphic && graphic->raycastTarget) return true;
        if (IsHandler(*behaviour)) return true;
    }
    return false;
}

// Topmost first: later children before earlier ones, children before their parent. position is
// in the frame the object's layout lies in: the screen carried back through every turn above it.
SceneObject* TopmostAt(SceneObject& object, glm::vec2 position, bool mouse) {
    if (!object.ActiveInHierarchy() || PassesPointerThrough(object, mouse)) return nullptr;
    // An object without a rect cannot be hit itself, but its children are still searched, with the
    // position unchanged.
    const RectTransform* rect = object.GetComponent<RectTransform>();
    // Undo this widget's own turn too: the very placement it is drawn with, inverted.
    glm::vec2 local = position;
    if (rect) {
        const glm::mat3 turn = rect->LocalPlacement();
        if (turn != glm::mat3(1.0f)) {
            // Scaled to nothing: nothing of it is on the screen to take a pointer.
            if (glm::determinant(turn) == 0.0f) return nullptr;
            // If the placement doubles the widget about (100, 100), a pointer at (120, 100)
            // becomes (110, 100) here, which can be compared with the unscaled rect. The children
            // get this position too and undo only their own turn.
            local = glm::vec2(glm::inverse(turn) * glm::vec3(position, 1.0f));
        }
    }
    const auto& children = object.GetTransform().Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (SceneObject* hit = TopmostAt((*child)->GetSceneObject(), local, mouse)) return hit;
    }
    // Tested after the children and only for this object, so a child that sticks out of its
    // parent's rect can still be hit.
    if (rect && IsRaycastTarget(object) && rect->ScreenRect().Contains(local)) return &object;
    return nullptr;
}

SceneObject* HandlerAtOrAbove(SceneObject& object) {
    // The climb starts at the object itself, so a hit on a button's label leads to the button.
    for (Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        if (EventSystem::HasHandler(at->GetSceneObject())) return &at->GetSceneObject();
    }
    return nullptr;
}


// Compares addresses and never dereferences wanted, which may point to an object destroyed since
// the press.
bool InTree(const SceneObject& root, const SceneObject* wanted) {
    if (&root == wanted) return true;
    for (const Transform* child : root.GetTransform().Children()) {
        if (InTree(child->GetSceneObject(), wanted)) return true;
    }
    return false;
}

// Calls call(handler) on every active, enabled behaviour of object that is a Handler. By index:
// a handler may add behaviours to its own object.
template <class Handler, class Call>
void Deliver(SceneObject& object, Call call) {
    for (std::size_t i = 0; i < object.Behaviours().size(); ++i) {
        Behaviour* behaviour = object.Behaviours()[i].get();
        if (!behaviour->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(behaviour)) call(*handler);
    }
}

}

bool EventSystem::HasHandler(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
        if (behaviour->IsActiveAndEnabled() && IsHandler(*behaviour)) return true;
    }
    return false;
}

bool EventSystem::Interactable(const SceneObject& widget) {
    for (const auto& behaviour : widget.Behaviours()) {
        const auto* selectable = dynamic_cast<const Selectable*>(behaviour.get());
        // Only an active, enabled selectable can refuse. A widget without one is decided by the
        // canvas groups alone.
        if (selectable && selectable->IsActiveAndEnabled() && !selectable->interactable) return false;
    }
    return Widgets::GroupsInteractable(widget);
}

EventSystem::EventSystem() { order_.reserve(Canvas::kTypicalCount); }

EventSystem::Hit EventSystem::Raycast(glm::vec2 position) { return Cast(position, false); }

EventSystem::Hit EventSystem::MouseRaycast(glm::vec2 position) { return Cast(position, true); }

EventSystem::Hit EventSystem::Cast(glm::vec2 position, bool mouse) {
    // Highest sortOrder first; among equals the canvas enabled last is on top.
    Canvas::DrawOrder(order_);
    std::reverse(order_.begin(), order_.end());
    for (Canvas* canvas : order_) {
        SceneObject* object = TopmostAt(canvas->GetSceneObject(), position, mouse);
        if (!object) continue;
        Hit hit;
        // The first object hit ends the search even if no handler is found for it, so a plain
        // raycast target shields the canvases behind it.
        hit.object = object;
        hit.handler = HandlerAtOrAbove(*object);
        hit.interactable = hit.handler && EventSystem::Interactable(*hit.handler);
        return hit;
    }
    return {};
}

bool EventSystem::ValidPointer(int pointerId) const {
    if (pointerId >= 0 && pointerId < kMaxPointers) return true;
    Log::Error("pointer {} refused: pointers are numbered 0 to {}", pointerId, kMaxPointers - 1);
    return false;
}

bool EventSystem::Reachable(const SceneObject* target) const {
    if (!target) return false;
    // Look for it on a live canvas before touching it.
    for (const Canvas* canvas : Canvas::Live()) {
        if (InTree(canvas->GetSceneObject(), target)) return target->ActiveInHierarchy();
    }
    return false;
}

SceneObject* EventSystem::PointerDown(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId)) return nullptr;
    // The old widget would otherwise never hear its up, as the slot is about to be overwritten.
    // This comes before the cast because the up's handlers may change what lies under the pointer.
    if (pointers_[pointerId].down) Release(pointerId, position, false);
    Pointer& pointer = pointers_[pointerId];
    const Hit hit = Cast(position, pointerId == kMouse);
    // The slot counts as down even when nothing takes the press, so FreePointer does not hand out
    // the id until the up. It is filled before delivery, so a handler that calls PointerHolding
    // already finds its pointer.
    pointer = {true, position, hit.interactable ? hit.handler : nullptr};
    SceneObject* target = pointer.target;
    if (!target) return nullptr;
    Deliver<IPointerHandler>(*target, [](IPointerHandler& handler) { handler.OnPointerDown(); });
    // A drag handler gets one event at once with both positions equal, so it can act on the touch
    // point without waiting for a move.
    const PointerEvent event{pointerId, position, position};
    Deliver<IPointerDragHandler>(*target, [&](IPointerDragHandler& handler) { handler.OnPointerDrag(event); });
    return target;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId) || !pointers_[pointerId].down) return;
    const Pointer& pointer = pointers_[pointerId];
    if (!Reachable(pointer.target)) return;
    // The press position goes along with each move: after a down at (10, 10), a move to (40, 10)
    // carries both points, and the handler can work out the whole drag of 30 pixels.
    const PointerEvent event{pointerId, position, pointer.pressPosition};
    Deliver<IPointerDragHandler>(*pointer.target, [&](IPointerDragHandler& handler) { handler.OnPointerDrag(event); });
}

SceneObject* EventSystem::PointerUp(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId) || !pointers_[pointerId].down) return nullptr;
    return Release(pointerId, position, true);
}

SceneObject* EventSystem::Release(int pointerId, glm::vec2 position, bool click) {
    SceneObject* target = pointers_[pointerId].target;
    // Emptied before the handlers run, so they see the pointer as up and a down sent from within
    // one finds the slot free.
    pointers_[pointerId] = {};
    // A target that is gone or hidden by now gets neither the up nor a click.
    if (!Reachable(target)) return nullptr;
    Deliver<IPointerHandler>(*target, [](IPointerHandler& handler) { handler.OnPointerUp(); });
    if (!click) return nullptr;
    // The up's handlers may have changed the widgets; hit-test afresh.
    const Hit hit = Cast(position, pointerId == kMouse);
    // Only the place of the up counts: a press that slides off and comes back still clicks, one
    // that ends on another widget does not. The match also shows that the target survived its up
    // handlers, before it is used again.
    if (hit.handler != target || !hit.interactable) return nullptr;
    Deliver<IPointerClickHandler>(*target, [](IPointerClickHandler& handler) { handler.OnPointerClick(); });
    return target;
}

bool EventSystem::IsDown(int pointerId) const {
    return pointerId >= 0 && pointerId < kMaxPointers && pointers_[pointerId].down;
}

// When several pointers hold the widget, the lowest id is returned.
int EventSystem::PointerHolding(const SceneObject& widget) const {
    for (int id = 0; id < kMaxPointers; ++id) {
        if (pointers_[id].down && pointers_[id].target == &widget) return id;
    }
    return -1;
}

int EventSystem::FreePointer() const {
    for (int id = 0; id < kMaxPointers; ++id) {
        if (!pointers_[id].down) return id;
    }
    return -1;
}

int EventSystem::FreeFinger() const {
    // Starts past the mouse's id, so with pointer 1 down the answer is 2 even if 0 is up.
    for (int id = kMouse + 1; id < kMaxPointers; ++id) {
        if (!pointers_[id].down) return id;
    }
    return -1;
}

void EventSystem::Inspect(Readout& out) const {
    int down = 0;
    for (const Pointer& pointer : pointers_) down += pointer.down;
    out.Add("pointersDown", down);
}

}
