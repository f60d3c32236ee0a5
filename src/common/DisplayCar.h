#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {
class SceneObject;
class Transform;
}

namespace Korvan::Common {

// A car on show on a panel's stage: a copy of the car's template whose renderers draw and whose
// every other part (controller, body, colliders, sound, sensors) stays switched off from the
// start, so the copy takes no part in physics or driving and makes no sound. Its engine never
// starts, which is the menus' "engine stopped".
struct DisplayCar {
    // The root that holds the copy, placed at position and rotation (under parent when given);
    // destroying the root takes the copy away. The copy's upgrade configuration stays readable.
    static Engine::SceneObject& Spawn(const Engine::SceneObject& carTemplate, glm::vec3 position, glm::quat rotation,
                                      Engine::Transform* parent = nullptr);
};

}
