#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Engine {

// Console output prints a float by its shortest decimal form (0.02, not 0.0199999995529651),
// the same on every run.
double ConsoleFloat(float value);
nlohmann::ordered_json ConsoleVec(glm::vec2 v);
nlohmann::ordered_json ConsoleVec(glm::vec3 v);
nlohmann::ordered_json ConsoleQuat(glm::quat q);

}
