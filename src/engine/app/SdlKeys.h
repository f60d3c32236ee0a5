#pragma once
#include "engine/app/DeviceKeys.h"

#include <cstdint>

namespace Korvan::Engine {

class DeviceInput;

// SDL's keys as the game knows them, by scancode (the key's place, whatever the layout prints on it).
class SdlKeys final {
public:
    static bool Map(int scancode, Key& out);
    // SDL reports presses only: a key already down when the window opens or takes the focus back is
    // found in SDL's keyboard state (count entries by scancode, non-zero held) and held from now.
    static void TakeHeld(const std::uint8_t* state, int count, DeviceInput& devices);
};

}
