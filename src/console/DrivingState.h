#pragma once
// Declares with nlohmann-json's forward header; the .cpp files that use the sections include json.hpp.
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Engine {
class World;
}

namespace Korvan::Console {

// The console's `player` and `rival` sections of `state`. Each is null while there is no such car.
// Rotations are Euler angles in degrees.
// player: {"position","rotation","velocity","speed","gear","steerLimit","score","distance","timeAttack",
//          "bomb","timeLeft","countDown","gameOver":{"canContinue","isWin","time"}|null,
//          "unbreakable":{"time"}|null}
// rival:  {"position","rotation","velocity","speed","gear","steerLimit","respawnPosition","throttle",
//          "brake","steer","handbrake"}
class DrivingState final {
public:
    static nlohmann::ordered_json PlayerSection();
    static nlohmann::ordered_json RivalSection();
    // The same of a given world; they read it without adding to it.
    static nlohmann::ordered_json PlayerSection(const Engine::World& world);
    static nlohmann::ordered_json RivalSection(const Engine::World& world);
};

}
