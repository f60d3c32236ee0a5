#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

namespace {

// The rectangle that the children of object lay out in.
Rect ContentRect(const SceneObject& object);

Rect ParentRect(const SceneObject& object) {
    for (const Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        const SceneObject& parent = up->GetSceneObject();
        if (parent.GetComponent<Canvas>() || parent.GetComponent<RectTransform>()) return ContentRect(parent);
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect ContentRect(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->IsRoot()) {
        const glm::vec2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->Resolve(ParentRect(object));
    return ParentRect(object);
}

}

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
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

Canvas* RectTransform::RootCanvas() const { return Widgets::RootCanvas(GetSceneObject()); }

void RectTransform::Inspect(Readout& out) const { Widgets::AddRect(out, *this); }

}
