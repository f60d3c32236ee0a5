#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace Korvan::Engine {

class Canvas;
class SceneObject;
class UiPainter;

// Draws the widgets of every root canvas with the painter, canvases back to front and each tree
// in hierarchy order, so that what is drawn on top is what the event system hits first.
// Images draw their sprite (Sprites), or a plain rectangle without one; the names "rounded" and
// "circle" draw those shapes crisp at any size. A button under the mouse is lit, one held down is
// darker and a widget that cannot be used is faded. Texts wrap inside their rectangle. On-screen
// joysticks draw their base and their knob where they are pushed. A widget turned about z (the
// lucky wheel) is drawn turned about its pivot, and so is everything under it; a positive angle
// turns counter-clockwise on the screen.
class CanvasRenderer final {
public:
    static constexpr float kHoverShade = 0.9f;
    static constexpr float kFocusLift = 0.35f;  // of the way to white
    static constexpr float kPressedShade = 0.72f;
    static constexpr float kDisabledAlpha = 0.5f;

    CanvasRenderer();

    // mouse: where the mouse is, screen pixels (negative: nowhere).
    void Paint(UiPainter& painter, glm::vec2 mouse);

private:
    void PaintTree(UiPainter& painter, const SceneObject& object, float scale, const glm::mat3& placement);

    std::vector<Canvas*> order_;
    const SceneObject* hovered_ = nullptr;
};

}
