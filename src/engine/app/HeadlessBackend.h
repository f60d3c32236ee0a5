#pragma once
#include "engine/app/IBackend.h"

namespace Korvan::Engine {

// No window, no audio device, no pacing: every frame lasts exactly 1/fps s, so a run repeats.
class HeadlessBackend final : public IBackend {
public:
    explicit HeadlessBackend(int fps = 60);

    // Only what a script pressed with the console's `key` (or a replay) is there already.
    void PollInput() override {}
    float FrameSeconds() override { return frameSeconds_; }
    // The frame has seen this frame's presses.
    void Render() override { devices_.BeginFrame(); }
    const DeviceInput& Devices() const override { return devices_; }
    DeviceInput* ScriptedDevices() override { return &devices_; }
    int Fps() const { return fps_; }

private:
    int fps_;
    float frameSeconds_;
    DeviceInput devices_;  // at rest unless a script presses keys
};

}
