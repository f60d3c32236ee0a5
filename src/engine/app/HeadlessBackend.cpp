/*
 * Fixes the length of a frame once from the frame rate, replacing a rate of zero or less by 60.
 */
#include "engine/app/HeadlessBackend.h"

#include "engine/core/Log.h"

namespace Korvan::Engine {

HeadlessBackend::HeadlessBackend(int fps) : fps_(fps) {
    if (fps_ <= 0) {
        Log::Error("headless frame rate {} is not positive; using 60", fps);
        fps_ = 60;
    }
    frameSeconds_ = 1.0f / static_cast<float>(fps_);
}

}
