#pragma once
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/Rect.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace Korvan::Engine {

class Canvas;

// Where a widget sits inside its parent's rectangle. Canvas units, x right, y down; anchors and
// pivot are fractions of the parent's and the widget's own rectangle, (0, 0) the top-left corner.
// The anchors pin the widget's edges to the parent; sizeDelta is how much larger than the span
// between the anchors it is; anchoredPosition moves its pivot from the anchors' point at the pivot.
class RectTransform final : public BehaviourOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};  // canvas units
    glm::vec2 sizeDelta{100.0f, 100.0f};     // canvas units

    // Fills the parent's rectangle exactly.
    void Stretch();
    // Pinned at one point of the parent (anchor = pivot), size in canvas units, moved by offset.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

    // Resolved now from the parent rectangles above, in the canvas's units. The object that
    // carries a root Canvas spans the whole canvas; with no canvas above, the screen is the parent.
    Rect CanvasRect() const;
    // The same in screen pixels.
    Rect ScreenRect() const;
    // The root canvas this widget is drawn on, or nullptr.
    Canvas* RootCanvas() const;

    // Layout ignores turns and scales: a widget turned about z (the lucky wheel) or scaled in x and
    // y (a reward growing into view) is drawn so about its pivot, with everything under it; a
    // positive angle turns counter-clockwise on the screen. This is its own placement, screen
    // pixels to screen pixels (the identity when it is neither turned nor scaled).
    glm::mat3 LocalPlacement() const;
    // Every turn from the canvas down to this widget: carries ScreenRect to where it is drawn.
    // The painter draws through it and the event system hit-tests through its inverse.
    glm::mat3 ScreenPlacement() const;
    // A point in ScreenRect's frame to where it shows on the screen, and back.
    glm::vec2 ToScreen(glm::vec2 point) const;
    glm::vec2 FromScreen(glm::vec2 point) const;

    // The layout rule on its own: this transform's rectangle inside parent.
    Rect Resolve(const Rect& parent) const;

    static void Fields(auto& field) {
        field(&Self::anchorMin);
        field(&Self::anchorMax);
        field(&Self::pivot);
        field(&Self::anchoredPosition);
        field(&Self::sizeDelta);
    }
    void Inspect(Readout& out) const override;
};

}
