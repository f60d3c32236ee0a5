/*
 * Stores the screen size as a pair: if either side is below 1, both keep their old values.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Log.h"

namespace Korvan::Engine {

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("screen size {}x{} refused: it stays {}x{}", width, height, width_, height_);
        return;
    }
    width_ = width;
    height_ = height;
}

}
