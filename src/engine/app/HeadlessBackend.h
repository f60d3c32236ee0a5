#pragma once
#include "engine/app/IBackend.h"

namespace Korvan::Engine {

// No window, no audio device, no pacing: every frame lasts exactly 1/fps s, so a run repeats.
class HeadlessBackend final : public IBackend {
public:
    explicit HeadlessBackend(int fps = 60);

    void PollInput() override {}
    float FrameSeconds() override { return frameSeconds_; }
    int Fps() const { return fps_; }

private:
    int fps_;
    float frameSeconds_;
};

}
