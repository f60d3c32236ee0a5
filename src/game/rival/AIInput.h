#pragma once

namespace Korvan::GameScene {

// One physics step's inputs for the rival, as its sensor computed them.
struct AIInput {
    float rayInput = 0.0f;        // steering sum of the rays, clamped to -1..1 at the end
    float throttleInput = 1.0f;   // the rival always wants full throttle
    float brakeInput = 0.0f;      // nothing raises it
    float steerInput = 0.0f;      // what the controller gets: the final rayInput
    float handbrakeInput = 0.0f;  // 1 when a braking ray hit something
};

}
