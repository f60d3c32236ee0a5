#pragma once
#include "game/frame/Ecs.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvan::Engine {
class CarController;
class Transform;
}

namespace Korvan::GameScene::Systems {

// Turns the player's stick and nitro into the car controller's inputs every physics step. The
// stick's x picks a heading relative to the road, up to the controller's steering limit either
// side, and the car is steered toward it; below _minSpeed the car gives throttle by itself and
// never brakes, so it cannot be stopped.
class PlayerMoveSystem final : public IRunSystem {
public:
    static constexpr float _minSpeed = 30.0f;  // km/h

    void Run(Systems& systems) override;

    // Throttle 0..1 from the stick's y, the speed in km/h and the car's engine factor.
    static float GetThrottleInput(float input, float speed, float throttleHelper);
    // Steering input, before the steering factor: 1/20 of the heading error in degrees toward the
    // heading the stick's x asks for. Not limited.
    static float GetAngle(const Engine::CarController& carController, const Engine::Transform& transform, float input);
    // The same from the controller's steering limit (degrees) and the car's rotation.
    static float GetAngle(float steerLimit, glm::quat rotation, float input);
    // Signed degrees, -180..180, from the heading of rotation A to that of rotation B; positive
    // when B lies to the right (clockwise seen from above).
    static float CalculateAngle(glm::quat transformA, glm::quat transformB);
};

}
