#pragma once
#include <string>

namespace Korvan::Engine {

struct WindowOptions {
    std::string title = "Korvan";
    int width = 1280;                // window size in screen points
    int height = 720;
    bool fullscreen = false;         // the desktop's resolution, borderless
    bool vsync = true;               // asked for; a driver that refuses it is paced by the clock
    // > 0: every frame lasts exactly this long and nothing waits, so a scripted run and its
    // screenshots repeat; 0: real frame time, paced to the display.
    float fixedFrameSeconds = 0.0f;  // s
};

}
