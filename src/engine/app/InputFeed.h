#pragma once
#include "engine/app/DeviceActions.h"

#include <array>

namespace Korvan::Engine {

class DeviceInput;

// Carries the devices into the game's named axes, every action that names an Input button into
// that button, and the frame's pointer events into the event system, once per frame, for every
// back end.
// Only changes go in, so a value set some other way (the console, a test) stays until a device moves.
class InputFeed final {
public:
    void Feed(const DeviceInput& devices);

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    std::array<bool, DeviceActions::kMaxActions> fed_{};  // per action, as last fed to its button
};

}
