#pragma once

namespace Korvan::Engine {
class CarController;
class RigidBody;
class Transform;
}

namespace Korvan::GameScene {
class CarBombView;
class CarView;
}

namespace Korvan::GameScene::Components {

// A driven car: the player's and, in the duel, the rival's.
struct CarComponent {
    Engine::Transform* transform;  // the car's root
    Engine::RigidBody* rigidbody;
    Engine::CarController* carController;
    CarBombView* carBomb;  // player only
    CarView* carView;      // player only
    float throttleHelper;  // 0..1, engine factor of the selected car; player only
    float steeringHelper;  // 0..1, handling factor; player only
    float brakingHelper;   // 0..1, brake factor; player only
};

}
