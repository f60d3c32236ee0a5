#pragma once

namespace Korvan::Engine {

// The size of the surface the UI is drawn on, in pixels. Headless it is whatever was set (1280×720
// unless told); the windowed back end sets it from the window on every resize.
class Screen final {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int Width() { return width_; }
    static int Height() { return height_; }
    // Sizes below 1 pixel are refused with an error line.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

    // Whether frames are drawn at all: the windowed back end says so while it lives, and headless
    // nothing is. Work that only changes what is seen (wheels rolling) may skip itself when nothing
    // is drawn; what the game decides must never depend on it.
    static bool IsDrawn() { return drawn_; }
    static void SetDrawn(bool drawn) { drawn_ = drawn; }

private:
    static inline bool drawn_ = false;
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}
