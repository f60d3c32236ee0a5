#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

class CanvasGroup;

// A control made for fingers (an on-screen stick, a held button). Until the screen has first been
// touched (Input::Touched) it is not drawn, so a desktop shows no thumb controls; it still takes the
// pointer and its keys, so the first finger on it works at once and keys press it as before.
class TouchControl final : public BehaviourOf<TouchControl> {
public:
    static void Fields(auto&) {}
    void Awake() override;
    void Update() override;
    void Inspect(Readout& out) const override;

private:
    void Reveal(bool shown);

    CanvasGroup* group_ = nullptr;
    bool shown_ = true;
};

}
