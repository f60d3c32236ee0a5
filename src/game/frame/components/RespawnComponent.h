#pragma once

namespace Korvan::GameScene::Components {

// On both driven cars.
struct RespawnComponent {
    bool reset;       // respawn at once
    float time;       // s, warm-up counter of the respawn rule, up to 2
    float position;   // m, z of the respawn reference point; 0 means the car's current z
    float delayTime;  // s stuck or off the road without interruption
};

}
