#pragma once
#include "engine/app/DeviceKeys.h"

namespace Korvan::GameScene {

// The game's own keys and controller buttons, registered with the engine's devices once, on first
// use: nitro, the horn and pause hold the Input buttons of those names; the frame counter shows
// and hides the frame rate.
struct GameActions final {
    Engine::DeviceAction nitro;
    Engine::DeviceAction horn;
    Engine::DeviceAction pause;
    Engine::DeviceAction frameCounter;

    static const GameActions& Get();
};

}
