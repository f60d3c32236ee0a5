#pragma once

namespace Korvan::Engine {

class DeviceInput;

// Carries the devices into the game's named axes and buttons once per frame, for either back end.
// Only changes go in, so a value set some other way (the console, a test) stays until a device moves.
class InputFeed final {
public:
    void Feed(const DeviceInput& devices);

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    bool horn_ = false;
    bool nitro_ = false;
    bool pause_ = false;
};

}
