#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

// Settings for a whole subtree of widgets: its opacity and whether it takes the pointer.
// Groups above multiply their alpha and must all allow input, up to one with ignoreParentGroups.
class CanvasGroup final : public BehaviourOf<CanvasGroup> {
public:
    float alpha = 1.0f;             // 0..1, multiplies the widgets' colour alpha
    bool interactable = true;       // false: the widgets below take the pointer but do nothing
    bool blocksRaycasts = true;     // false: the pointer passes through to what lies beneath
    bool ignoreParentGroups = false;

    static void Fields(auto& field) {
        field(&Self::alpha, "alpha");
        field(&Self::interactable, "interactable");
        field(&Self::blocksRaycasts, "blocksRaycasts");
        field(&Self::ignoreParentGroups);
    }
};

}
