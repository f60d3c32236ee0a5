#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Korvan::Engine {

class SceneObject;

// Moves a visible focus between the widgets on screen with the arrow keys, the d-pad or the left
// stick, and works the focused one with Enter or the controller's A as a pointer on its centre
// would (held while the key is, clicked when it lets go). Only a widget that a pointer at its
// centre would reach can have the focus, so a panel in front keeps it to itself. The first move,
// and the first after the focused widget went away, focuses the widget nearest the screen's
// centre; later moves go to the nearest widget in that direction, and stay put at the edge.
class FocusNavigator final : public BehaviourOf<FocusNavigator> {
public:
    // The widget with the focus of the live navigator, or nullptr.
    static SceneObject* Focused();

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

    SceneObject* focused_ = nullptr;
    bool holding_ = false;
    std::vector<SceneObject*> candidates_;

    static inline FocusNavigator* current_ = nullptr;
};

}
