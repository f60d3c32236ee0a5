#pragma once
#include "engine/app/DeviceKeys.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Korvan::Engine {

// One change a device made to the input, as DeviceInput takes it: what a recording keeps and a
// replay gives back in the same order, so that the same presses, drags and releases reach the game.
struct DeviceEvent {
    enum class Kind : std::uint8_t { Key, KeyHeld, PadButton, PadAxis, ReleasePad, ReleaseAll, Pointer, MouseLeft, TouchScreen, Count };
    enum class Phase : std::uint8_t { Down, Move, Up };

    Kind kind = Kind::Key;
    std::uint8_t code = 0;    // the key, pad button or pad axis; the pointer's id
    bool down = false;        // a key or pad button pressed
    Phase phase = Phase::Down;  // a pointer's
    float value = 0.0f;       // a pad axis
    glm::vec2 position{};     // a pointer's, window pixels

    bool operator==(const DeviceEvent&) const = default;
};

// Told of every change that reaches a DeviceInput, before it takes effect.
class IDeviceEventSink {
public:
    virtual ~IDeviceEventSink() = default;
    virtual void DeviceChanged(const DeviceEvent& event) = 0;
};

}
