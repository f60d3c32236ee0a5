#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

class CanvasGroup;

// A control made for fingers (an on-screen stick, a held button). Until the screen has first been
// touched (Input::Touched) it is not drawn, so a desktop shows no thumb controls; it still takes
// fingers and its keys, so the first finger on it works at once and keys press it as before, but a
// mouse click on its empty spot goes to what lies beneath.
class TouchControl final : public BehaviourOf<TouchControl> {
public:
    static void Fields(auto&) {}
    void Awake() override;
    void Update() override;
    void Inspect(Readout& out) const override;
    // Drawn: a finger has touched the screen. Hidden, it takes fingers and keys but not the mouse.
    bool Shown() const { return shown_; }

private:
    void Reveal(bool shown);

    CanvasGroup* group_ = nullptr;
    bool shown_ = true;
};

}
