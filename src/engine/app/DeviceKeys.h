#pragma once
#include <cstdint>

namespace Korvan::Engine {

// The keys the game listens to; the window back end maps its own codes onto these.
enum class Key : std::uint8_t { Left, Right, Up, Down, A, D, W, S, Space, H, Escape, P, Enter, F3, F11, F12, Count };

enum class PadButton : std::uint8_t { A, B, X, Y, Start, Back, DPadLeft, DPadRight, DPadUp, DPadDown, Count };

// Sticks and triggers as the controller reports them: sticks -1..1 with +y down, triggers 0..1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, TriggerLeft, TriggerRight, Count };

// An action the player takes with a key or a controller button. The engine's own are named here:
// Submit and Cancel work a panel's buttons (Cancel as its back or close button would), the four
// moves step the menus' focus, and the window's keys. The game's come from DeviceActions::Register.
enum class DeviceAction : std::uint8_t {
    Submit, Cancel, MoveLeft, MoveRight, MoveUp, MoveDown, Fullscreen, Screenshot, FirstRegistered
};

}
