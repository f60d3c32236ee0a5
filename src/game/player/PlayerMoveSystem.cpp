/*
 * Turns the player's input into throttle, steering, brake and boost in the controller's input
 * record, and waits while any countdown exists. Steering works on the error between the car's
 * heading and the one the stick asks for, so it fades to 0 as the car comes round instead of
 * lasting as long as the stick is held. The throttle and brake rules both change at _minSpeed.
 */
#include "game/player/PlayerMoveSystem.h"

#include "engine/core/Maths.h"
#include "engine/scene/Transform.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInputs.h"
#include "game/frame/Components.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Systems {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kDegreesForFullSteer = 20.0f;  // heading error that gives steering 1

// Degrees around the vertical axis from +z toward +x: 0 when facing +z, 90 when facing +x.
float Heading(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return Engine::Maths::Atan2(forward.x, forward.z) * kDegreesPerRadian;
}
}

void PlayerMoveSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    if (!world.Filter<CountDownComponent>().IsEmpty()) return;
    auto& cars = world.GetPool<CarComponent>();
    auto& inputs = world.GetPool<PlayerInputComponent>();
    for (int entity : world.Filter<PlayerComponent, CarComponent, PlayerInputComponent>().Exc<CountDownComponent>()) {
        const CarComponent& car = cars.Get(entity);
        if (!car.carController || !car.transform) continue;
        const PlayerInputComponent& input = inputs.Get(entity);
        Engine::CarController& controller = *car.carController;
        const float speed = controller.SpeedKmh();
        controller.SetCanControl(true);
        Engine::CarInputs& record = controller.InputRecord();
        record.throttle = GetThrottleInput(input.move.y, speed, car.throttleHelper);
        record.steering = GetAngle(controller, *car.transform, input.move.x) * car.steeringHelper;
        // Only a stick pulled back brakes, and never below the minimum speed.
        record.brake = speed < _minSpeed ? 0.0f : std::fabs(std::clamp(input.move.y * car.brakingHelper, -1.0f, 0.0f));
        record.boost = input.nitro ? 1.0f : 0.0f;
    }
}

float PlayerMoveSystem::GetThrottleInput(float input, float speed, float throttleHelper) {
    // At 15 km/h with the stick at rest this gives 1 - 15 / 30 = 0.5, fading to 0 at 30 km/h. A
    // stick at 0.2 or more takes the second branch even at low speed.
    const float value = input < 0.2f && speed < _minSpeed ? 1.0f - speed / _minSpeed : input * throttleHelper;
    return std::clamp(value, 0.0f, 1.0f);
}

float PlayerMoveSystem::GetAngle(const Engine::CarController& carController, const Engine::Transform& transform,
                                 float input) {
    return GetAngle(carController.SteerAngleLimit(), transform.Rotation(), input);
}

float PlayerMoveSystem::GetAngle(float steerLimit, glm::quat rotation, float input) {
    // With a limit of 40 and a stick of 0.5 the target heading is 20 degrees: a car at heading 0
    // gets 20 / 20 = 1, a car already at 20 gets 0.
    const glm::quat target = Engine::Maths::AngleAxis(glm::radians(steerLimit * input), glm::vec3(0.0f, 1.0f, 0.0f));
    return CalculateAngle(rotation, target) / kDegreesForFullSteer;
}

float PlayerMoveSystem::CalculateAngle(glm::quat transformA, glm::quat transformB) {
    float difference = Heading(transformB) - Heading(transformA);
    // Both headings lie within -180..180, so one wrap is enough. From 170 to -170 the raw
    // difference is -340, which becomes 20, the short way round.
    if (difference > 180.0f) difference -= 360.0f;
    if (difference < -180.0f) difference += 360.0f;
    return difference;
}

}
