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

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}
