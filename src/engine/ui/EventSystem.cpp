#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace Korvan::Engine {

namespace {

bool PassesPointerThrough(const SceneObject& object) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    return group && group->Enabled() && !group->blocksRaycasts;
}

bool IsRaycastTarget(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->IsActiveAndEnabled()) continue;
        if (const auto* graphic = dynamic_cast<const Graphic*>(behaviour.get()); graphic && graphic->raycastTarget) return true;
        if (dynamic_cast<const IPointerHandler*>(behaviour.get())) return true;
    }
    return false;
}

// Topmost first: later children before earlier ones, children before their parent.
SceneObject* TopmostAt(SceneObject& object, glm::vec2 position) {
    if (!object.ActiveInHierarchy() || PassesPointerThrough(object)) return nullptr;
    const auto& children = object.GetTransform().Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (SceneObject* hit = TopmostAt((*child)->GetSceneObject(), position)) return hit;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect && IsRaycastTarget(object) && rect->ScreenRect().Contains(position)) return &object;
    return nullptr;
}

Behaviour* HandlerAtOrAbove(SceneObject& object) {
    for (Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (const auto& behaviour : at->GetSceneObject().Behaviours()) {
            if (behaviour->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(behaviour.get())) return behaviour.get();
        }
    }
    return nullptr;
}

bool Interactable(const Behaviour& handler) {
    if (const auto* selectable = dynamic_cast<const Selectable*>(&handler)) return selectable->IsInteractable();
    return Widgets::GroupsInteractable(handler.GetSceneObject());
}

bool InTree(const SceneObject& object, const Behaviour* wanted) {
    for (const auto& behaviour : object.Behaviours()) {
        if (behaviour.get() == wanted) return true;
    }
    for (const Transform* child : object.GetTransform().Children()) {
        if (InTree(child->GetSceneObject(), wanted)) return true;
    }
    return false;
}

}

EventSystem& EventSystem::Current() {
    if (!current_) {
        SceneObject& object = CreateObject("EventSystem");
        DontDestroyOnLoad(object);
        EventSystem& system = object.AddComponent<EventSystem>();
        current_ = &system;
    }
    return *current_;
}

EventSystem::~EventSystem() {
    if (current_ == this) current_ = nullptr;
}

void EventSystem::Awake() {
    if (current_ && current_ != this) {
        Log::Warn("a second EventSystem on {} removes itself", GetSceneObject().Name());
        Destroy(GetSceneObject());
        return;
    }
    current_ = this;
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}

EventSystem::Hit EventSystem::Raycast(glm::vec2 position) {
    // Highest sortOrder first; among equals the canvas enabled last is on top.
    order_.assign(Canvas::Live().rbegin(), Canvas::Live().rend());
    std::stable_sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
    for (Canvas* canvas : order_) {
        SceneObject* object = TopmostAt(canvas->GetSceneObject(), position);
        if (!object) continue;
        Hit hit;
        hit.object = object;
        hit.handler = HandlerAtOrAbove(*object);
        hit.interactable = hit.handler && Interactable(*hit.handler);
        return hit;
    }
    return {};
}

bool EventSystem::ValidPointer(int pointerId) const {
    if (pointerId >= 0 && pointerId < kMaxPointers) return true;
    Log::Error("pointer {} refused: pointers are numbered 0 to {}", pointerId, kMaxPointers - 1);
    return false;
}

IPointerHandler* EventSystem::Reachable(Behaviour* target) const {
    if (!target) return nullptr;
    // The widget may have been destroyed since its down: look for it on a live canvas before touching it.
    for (const Canvas* canvas : Canvas::Live()) {
        if (!InTree(canvas->GetSceneObject(), target)) continue;
        if (!target->IsActiveAndEnabled()) return nullptr;
        return dynamic_cast<IPointerHandler*>(target);
    }
    return nullptr;
}

Behaviour* EventSystem::PointerDown(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId)) return nullptr;
    if (pointers_[pointerId].down) Release(pointerId, position, false);
    Pointer& pointer = pointers_[pointerId];
    const Hit hit = Raycast(position);
    pointer = {true, position, hit.interactable ? hit.handler : nullptr};
    if (!pointer.target) return nullptr;
    dynamic_cast<IPointerHandler*>(pointer.target)->OnPointerDown({pointerId, position, position});
    return pointer.target;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId) || !pointers_[pointerId].down) return;
    const Pointer& pointer = pointers_[pointerId];
    if (IPointerHandler* handler = Reachable(pointer.target)) handler->OnPointerDrag({pointerId, position, pointer.pressPosition});
}

Behaviour* EventSystem::PointerUp(int pointerId, glm::vec2 position) {
    if (!ValidPointer(pointerId) || !pointers_[pointerId].down) return nullptr;
    return Release(pointerId, position, true);
}

Behaviour* EventSystem::Release(int pointerId, glm::vec2 position, bool click) {
    const Pointer pointer = pointers_[pointerId];
    pointers_[pointerId] = {};
    IPointerHandler* handler = Reachable(pointer.target);
    if (!handler) return nullptr;
    const PointerEvent event{pointerId, position, pointer.pressPosition};
    handler->OnPointerUp(event);
    if (!click) return nullptr;
    // The up's handler may have changed the widgets; hit-test afresh.
    const Hit hit = Raycast(position);
    if (hit.handler != pointer.target || !hit.interactable || !Reachable(pointer.target)) return nullptr;
    handler->OnPointerClick(event);
    return pointer.target;
}

bool EventSystem::IsDown(int pointerId) const {
    return pointerId >= 0 && pointerId < kMaxPointers && pointers_[pointerId].down;
}

int EventSystem::PointerHolding(const Behaviour& widget) const {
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

void EventSystem::Inspect(Inspection& out) const {
    int down = 0;
    for (const Pointer& pointer : pointers_) down += pointer.down;
    out.Add("pointersDown", down);
}

}
