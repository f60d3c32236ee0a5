/*
 * Turns anchors, pivot and offsets into rectangles, and turns and scales into matrices. Layout
 * runs top down by recursion: a widget's rectangle needs its parent's, which needs the next one
 * up, until a root canvas or the bare screen ends the climb. Nothing is cached, so each query
 * walks the ancestors again and sees their present values. Drawing placement is kept apart from
 * layout: ScreenRect ignores turns and scales, and ScreenPlacement adds them afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"

#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace Korvan::Engine {

namespace {

// The rectangle that the children of object lay out in.
Rect ContentRect(const SceneObject& object);

Rect ParentRect(const SceneObject& object) {
    for (const Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        const SceneObject& parent = up->GetSceneObject();
        // An ancestor with neither component is a plain grouping object: it is passed over, and
        // the widget lays out in the next rectangle above it.
        if (parent.GetComponent<Canvas>() || parent.GetComponent<RectTransform>()) return ContentRect(parent);
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect ContentRect(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    // Tested before the RectTransform, so a root canvas spans its full size from (0, 0) whatever
    // its own anchors say.
    if (canvas && canvas->IsRoot()) {
        const glm::vec2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->Resolve(ParentRect(object));
    return ParentRect(object);
}

}

// The pivot is left alone: with a zero sizeDelta its share cancels out in Resolve, so the
// rectangle fills the parent for any pivot.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
}

// Example: in a parent of 800x600 at (0, 0), anchors and pivot (1, 1), sizeDelta (100, 50) and
// anchoredPosition (-10, -10) give low = high = (800, 600), a pivot point of (790, 590) and a
// corner of (690, 540), so the widget sits 10 units in from the bottom right.
Rect RectTransform::Resolve(const Rect& parent) const {
    const glm::vec2 origin = parent.Min();
    const glm::vec2 extent{parent.width, parent.height};
    const glm::vec2 low = origin + anchorMin * extent;
    const glm::vec2 high = origin + anchorMax * extent;
    const glm::vec2 size = high - low + sizeDelta;
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
    const glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const { return ContentRect(GetSceneObject()); }

Rect RectTransform::ScreenRect() const {
    const Rect rect = CanvasRect();
    const Canvas* canvas = RootCanvas();
    // Without a canvas the layout started from the screen's own pixels, so the factor is 1.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

Canvas* RectTransform::RootCanvas() const { return Widgets::RootCanvas(GetSceneObject()); }

glm::mat3 RectTransform::LocalPlacement() const {
    const float degrees = GetTransform().LocalEulerAngles().z;
    const glm::vec3 size = GetTransform().LocalScale();
    // The common case returns before ScreenRect, which would resolve the whole chain of parents.
    if (degrees == 0.0f && size.x == 1.0f && size.y == 1.0f) return glm::mat3(1.0f);
    const Rect rect = ScreenRect();
    const glm::vec2 at = rect.Min() + pivot * glm::vec2(rect.width, rect.height);
    // The screen's y grows downward, so counter-clockwise there is a negative angle.
    const float a = -glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // Scaled, then turned, both about the pivot.
    const glm::vec2 x{c * size.x, s * size.x};
    const glm::vec2 y{-s * size.y, c * size.y};
    // Chosen so that the pivot point maps to itself. With scale 2, no turn and the pivot at (100,
    // 50), shift is (-100, -50): the pivot stays put, and (110, 50) goes to (120, 50).
    const glm::vec2 shift = at - x * at.x - y * at.y;
    // glm takes the values column by column: the x axis, the y axis, then the shift.
    return {x.x, x.y, 0.0f, y.x, y.y, 0.0f, shift.x, shift.y, 1.0f};
}

glm::mat3 RectTransform::ScreenPlacement() const {
    glm::mat3 placement(1.0f);
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        if (const RectTransform* rect = at->GetSceneObject().GetComponent<RectTransform>()) {
            // Each ancestor multiplies from the left, so a point gets the widget's own turn first
            // and the outermost one last; the reverse order would swing it about the wrong pivots.
            placement = rect->LocalPlacement() * placement;
        }
    }
    return placement;
}

glm::vec2 RectTransform::ToScreen(glm::vec2 point) const { return glm::vec2(ScreenPlacement() * glm::vec3(point, 1.0f)); }

glm::vec2 RectTransform::FromScreen(glm::vec2 point) const {
    return glm::vec2(glm::inverse(ScreenPlacement()) * glm::vec3(point, 1.0f));
}

void RectTransform::Inspect(Readout& out) const { Widgets::AddRect(out, *this); }

}
