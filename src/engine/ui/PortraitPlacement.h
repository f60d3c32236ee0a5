#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec2.hpp>

namespace Korvan::Engine {

// Where a widget sits, as RectTransform::Place takes it: pinned at anchor (the pivot too), size
// and offset in canvas units.
struct Placement {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 offset{0.0f, 0.0f};
};

// Two placements for the RectTransform on its object: one while the screen is wider than tall, one
// while it is taller (a phone held upright), where corners and edges leave a different room. The
// right one is applied when the object is enabled and again whenever the screen turns.
class PortraitPlacement final : public BehaviourOf<PortraitPlacement> {
public:
    Placement landscape;
    Placement portrait;

    // A square screen counts as landscape.
    static bool IsPortrait();
    // Places the widget for the screen as it is now.
    void Apply();

    void OnEnable() override;
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::landscape);
        field(&Self::portrait);
        field.Shown(&Self::portraitApplied_, "portrait");
    }

private:
    bool portraitApplied_ = false;
};

}
