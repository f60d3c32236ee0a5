#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace Korvan::Engine {

// The root of a tree of widgets drawn over the scene. It is laid out for referenceResolution and
// scaled to the screen: the scale blends the width ratio and the height ratio in log space, by
// matchWidthOrHeight (0 follows the width, 1 the height), so a layout keeps its proportions on
// any aspect.
class Canvas final : public BehaviourOf<Canvas> {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // canvas units
    float matchWidthOrHeight = 0.5f;                  // 0..1
    int sortOrder = 0;                                // higher is drawn later and hit first

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in its own units: the screen divided by the scale.
    glm::vec2 Size() const;
    // A root canvas has no canvas above it; a canvas under another is laid out as a plain widget.
    bool IsRoot() const;

    // Root canvases that are active and enabled, in the order they were enabled.
    static const std::vector<Canvas*>& Live() { return live_; }
    // The same, back to front: by sortOrder, then in enable order.
    static void DrawOrder(std::vector<Canvas*>& out);
    // Room for this many in a list kept for DrawOrder, so that a screen opening mid-run allocates nothing.
    static constexpr std::size_t kTypicalCount = 32;

    Canvas() = default;
    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Fields(auto& field) {
        field(&Self::referenceResolution);
        field(&Self::matchWidthOrHeight);
        field(&Self::sortOrder, "sortOrder");
    }
    void Inspect(Readout& out) const override;

private:
    static inline std::vector<Canvas*> live_;
};

}
