#pragma once

namespace Korvan::Engine {

// What differs between the windowed and the headless game: where input and frame time come from,
// and whether anything is drawn.
class IBackend {
public:
    virtual ~IBackend() = default;
    virtual void PollInput() = 0;
    // Unscaled length of the frame about to run, s.
    virtual float FrameSeconds() = 0;
    virtual void Render() {}
};

}
