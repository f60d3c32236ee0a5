#pragma once

namespace Korvan::Engine {

// Sees every frame's input after the back end has polled it and before the game takes it, and
// every frame's end: a recording writes the frame down there, a replay puts its own input in.
class IFrameTap {
public:
    virtual ~IFrameTap() = default;
    // frameSeconds: the unscaled length of the frame about to run, s; a replay may set it.
    virtual void FrameInput(float& frameSeconds) = 0;
    virtual void FrameEnded() {}
};

}
