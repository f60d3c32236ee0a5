#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace Korvan::Engine {

class SceneObject;

// Moves a visible focus between the widgets on screen with the arrow keys, the d-pad or the left
// stick, and works the focused one with Enter or the controller's A as a pointer on its centre
// would (held while the key is, clicked when it lets go). Only a widget that a pointer at its
// centre would reach can have the focus, so a panel in front keeps it to itself. When the focused
// widget goes away (a panel opened over it), the focus goes back to it, or to the one focused before
// it, as soon as that can take it again (the panel closed); with none, the first move focuses the
// widget nearest the screen's centre. Moves go to the nearest widget in their direction, and stay
// put at the edge.
class FocusNavigator final : public BehaviourOf<FocusNavigator> {
public:
    // The widget with the focus of the live navigator, or nullptr.
    static SceneObject* Focused();

    // Has the focus each time the navigator is switched on, so that Enter works it at once.
    SceneObject* initial = nullptr;

    static void Fields(auto&) {}
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Inspect(Readout& out) const override;

private:
    // The widgets that can take the focus now, into candidates_.
    void Gather();
    void Collect(SceneObject& object);
    bool StillFocusable() const;
    void Move(glm::vec2 direction);
    // The focused widget went away: kept to come back to, the oldest dropped when the trail is full.
    void Remember(SceneObject& widget);
    // The latest remembered widget that can take the focus again, or nullptr; later ones are dropped.
    SceneObject* Recall();

    static constexpr int kTrail = 4;  // panels opened one over another that the focus finds its way back through

    SceneObject* focused_ = nullptr;
    bool holding_ = false;
    std::vector<SceneObject*> candidates_;
    std::array<SceneObject*, kTrail> trail_{};
    int trailSize_ = 0;

    static inline FocusNavigator* current_ = nullptr;
};

}
