#pragma once
#include "engine/app/DeviceKeys.h"

#include <string_view>

namespace Korvan::GameScene {

// The game's own keys and controller buttons, registered with the engine's devices once, on first
// use: nitro, the horn and pause hold the Input buttons of those names; the frame counter shows
// and hides the frame rate.
struct GameActions final {
    // The Input buttons the actions hold; GameActions::Get() makes them.
    static constexpr std::string_view kNitroButton = "Nitro";
    static constexpr std::string_view kHornButton = "Horn";
    static constexpr std::string_view kPauseButton = "Pause";

    Engine::DeviceAction nitro;
    Engine::DeviceAction horn;
    Engine::DeviceAction pause;
    Engine::DeviceAction frameCounter;

    static const GameActions& Get();
};

}
