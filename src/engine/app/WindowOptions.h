#pragma once
#include <string>
#include <string_view>

namespace Korvan::Engine {

struct WindowOptions {
    std::string title = "Korvan";
    // The X11 class and Wayland app id: the desktop entry's StartupWMClass names it, so the
    // window is grouped under the entry's icon. The environment's SDL_VIDEO_*_WMCLASS wins.
    std::string windowClass = "korvan";
    int width = 1280;                // window size in screen points
    int height = 720;
    bool fullscreen = false;         // the desktop's resolution, borderless
    bool vsync = true;               // asked for; a driver that refuses it is paced by the clock
    // > 0: every frame lasts exactly this long and nothing waits, so a scripted run and its
    // screenshots repeat; 0: real frame time, paced to the display.
    float fixedFrameSeconds = 0.0f;  // s
    // false: the player's keys, controllers and pointers and the window's size are left out (a
    // replay gives the game the recorded ones); closing the window still ends the game.
    bool deviceInput = true;

    static constexpr int kMinSize = 64;      // points per side
    static constexpr int kMaxSize = 16384;

    // "WxH" with both between kMinSize and kMaxSize; false leaves width and height as they were.
    static bool ParseSize(std::string_view text, int& width, int& height);
};

}
