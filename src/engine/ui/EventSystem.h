#pragma once
#include "engine/scene/PersistentService.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace Korvan::Engine {

class Canvas;
class SceneObject;

// Routes pointers to widgets. A pointer goes down on the topmost widget under it: canvases by
// sortOrder, then later siblings over earlier ones and children over parents. A turned widget is
// under the pointer inside its shape as drawn, turns above it included (RectTransform's placement). What it lands on
// (a graphic that is a raycast target, or a handler) passes the event to the nearest object at or
// above it that has handlers: IPointerHandler (down, up), IPointerDragHandler, IPointerClickHandler;
// every handler on that object gets it. A selectable there that is not interactable, or a canvas
// group above that is not, swallows the event; a canvas group that does not block raycasts lets
// the pointer through to what lies beneath. The object that took a down gets that pointer's drags
// and its up, and a click when the up lands on it again. Each pointer (touch) is routed alone.
// The one event system lives on an object kept across scene loads, so it serves every canvas.
class EventSystem final : public PersistentService<EventSystem> {
public:
    static constexpr int kMaxPointers = 10;

    // Creates the object "EventSystem" on first use.
    static EventSystem& Current() { return Made(); }

    struct Hit {
        SceneObject* object = nullptr;  // what the pointer landed on; nullptr: nothing
        SceneObject* handler = nullptr; // the widget that takes the event, if any
        bool interactable = false;      // whether that widget acts on it
    };
    static constexpr int kMouse = 0;  // the mouse's pointer; the others are fingers

    // What a finger at position (screen pixels) would reach.
    Hit Raycast(glm::vec2 position);
    // What the mouse would reach: the same, save that a touch control still hidden is not there.
    Hit MouseRaycast(glm::vec2 position);

    // The widget that took the down, or nullptr. A pointer id outside 0..kMaxPointers-1 is refused
    // with an error line; a pointer that is already down is first released (without a click).
    SceneObject* PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    // The widget clicked (the up landed on the widget that took the down), or nullptr.
    SceneObject* PointerUp(int pointerId, glm::vec2 position);

    bool IsDown(int pointerId) const;
    // The pointer that holds widget down, or -1.
    int PointerHolding(const SceneObject& widget) const;
    // The object holds a pointer handler of any kind that is active and enabled.
    static bool HasHandler(const SceneObject& object);
    // Its selectables and the canvas groups above it let it act.
    static bool Interactable(const SceneObject& widget);
    // The lowest pointer id that is up, or -1 when all are down.
    int FreePointer() const;
    // The lowest finger's pointer id that is up, or -1 when all are down.
    int FreeFinger() const;

    // Room for every canvas of a scene, so that the first raycast (a key's press mid-run) allocates nothing.
    EventSystem();
    static void Fields(auto&) {}
    void Inspect(Readout& out) const override;

private:
    struct Pointer {
        bool down = false;
        glm::vec2 pressPosition{0.0f};
        SceneObject* target = nullptr;  // the widget that took the down
    };

    // The target is still a live, active object on a canvas (it may have been destroyed since).
    bool Reachable(const SceneObject* target) const;
    bool ValidPointer(int pointerId) const;
    Hit Cast(glm::vec2 position, bool mouse);
    SceneObject* Release(int pointerId, glm::vec2 position, bool click);

    std::array<Pointer, kMaxPointers> pointers_{};
    std::vector<Canvas*> order_;  // kept to avoid allocating per raycast

};

}
