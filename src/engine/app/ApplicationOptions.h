#pragma once
#include "engine/app/IBackend.h"

#include <memory>

namespace Korvan::Engine {

struct ApplicationOptions {
    int fps = 60;                     // headless frame rate, when no backend is given
    int maxFixedStepsPerFrame = 20;   // beyond this a frame drops the rest, so a slow frame cannot snowball
    std::unique_ptr<IBackend> backend = nullptr;  // nullptr: headless
};

}
