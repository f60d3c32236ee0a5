#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Screen.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float byWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

glm::vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

bool Canvas::IsRoot() const {
    for (const Transform* up = GetTransform().Parent(); up; up = up->Parent()) {
        if (up->GetSceneObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::DrawOrder(std::vector<Canvas*>& out) {
    out.assign(live_.begin(), live_.end());
    // Sorted in place, keeping the order of equals: std::stable_sort takes a buffer from the heap
    // on every call, and this runs every frame. A few canvases.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* const canvas = out[i];
        std::size_t j = i;
        for (; j > 0 && out[j - 1]->sortOrder > canvas->sortOrder; --j) out[j] = out[j - 1];
        out[j] = canvas;
    }
}

void Canvas::OnEnable() {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        Log::Error("canvas {}: reference resolution {}x{} is not positive; it is drawn unscaled",
                   GetSceneObject().Name(), referenceResolution.x, referenceResolution.y);
    }
    if (!IsRoot()) return;
    // A screen opening mid-run (the ad's panel) finds the room kept.
    if (live_.capacity() < kTypicalCount) live_.reserve(kTypicalCount);
    live_.push_back(this);
}

// A canvas torn down without its OnDisable must not stay listed.
Canvas::~Canvas() { std::erase(live_, this); }

void Canvas::OnDisable() { std::erase(live_, this); }

void Canvas::Inspect(Readout& out) const {
    out.Add("scale", ScaleFactor());
}

}
