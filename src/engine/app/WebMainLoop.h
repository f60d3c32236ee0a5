#pragma once

namespace Korvan::Engine {

// The browser's frame loop (browser build only): the page cannot block, so the game's frames run
// from its animation frames. Run returns at once; the frames go on after main has returned.
class WebMainLoop final {
public:
    // Called once per animation frame; returning false ends the loop.
    using Frame = bool (*)(void* context);
    static void Run(Frame frame, void* context);
};

}
