/*
 * Matches the canvas's pixels to its place on the page and trades sharpness for speed. NoteFrame
 * may lower cap_, and the next Fit turns that into a smaller canvas.
 */
#ifdef __EMSCRIPTEN__
#include "engine/app/WebCanvas.h"

#include "engine/core/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
constexpr const char* kCanvas = "#canvas";
}

void WebCanvas::Fit() {
    double cssWidth = 0, cssHeight = 0;
    // On failure the last size and ratio stay in force.
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    ratio_ = std::min(static_cast<float>(emscripten_get_device_pixel_ratio()), cap_);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio_)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio_)));
    int now = 0, nowHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &now, &nowHeight);
    // Setting a canvas's size clears it, even to the same size, so it is set only on a change.
    if (now != width || nowHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    size_ = {width, height};
}

bool WebCanvas::TouchScreen() {
    return EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0; }) != 0;
}

void WebCanvas::SetMaxPixelRatio(float cap) { cap_ = std::clamp(cap, 0.5f, 4.0f); }

void WebCanvas::NoteFrame(double seconds) {
    frames_[static_cast<std::size_t>(counted_++)] = seconds;
    if (counted_ < kWindow) return;
    counted_ = 0;
    // The median of 90 frames, so a few long stalls do not lower the cap.
    auto middle = frames_.begin() + kWindow / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    // Only a ratio the device actually uses is worth lowering.
    if (*middle > kSlowFrame && cap_ > 1.0f && ratio_ > 1.0f) {
        // It starts from the ratio in use: cap 4 on a ratio of 3 gives 2.5, felt at once.
        cap_ = std::max(1.0f, std::min(cap_, ratio_) - 0.5f);
        Log::Info("frames take {:.1f} ms: drawing at {} pixels per CSS pixel", *middle * 1000.0, cap_);
    }
}

}
#endif
