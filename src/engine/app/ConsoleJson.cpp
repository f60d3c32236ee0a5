/*
 * Turns floats and glm vectors into the numbers and JSON objects that console output prints, with
 * each component passing through ConsoleFloat.
 */
#include "engine/app/ConsoleJson.h"

#include "engine/core/ShortestFloat.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace Korvan::Engine {

double ConsoleFloat(float value) {
    if (!std::isfinite(value)) return 0.0;  // JSON has no NaN; callers that care report it apart
    char text[32];
    *WriteShortest(text, text + sizeof(text) - 1, value) = '\0';
    // Reading the short text back as a double gives the double nearest to 0.02; casting the float
    // directly would carry its rounding error into the output.
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json ConsoleVec(glm::vec2 v) {
    return {{"x", ConsoleFloat(v.x)}, {"y", ConsoleFloat(v.y)}};
}

nlohmann::ordered_json ConsoleVec(glm::vec3 v) {
    return {{"x", ConsoleFloat(v.x)}, {"y", ConsoleFloat(v.y)}, {"z", ConsoleFloat(v.z)}};
}

nlohmann::ordered_json ConsoleQuat(glm::quat q) {
    return {{"x", ConsoleFloat(q.x)}, {"y", ConsoleFloat(q.y)}, {"z", ConsoleFloat(q.z)},
            {"w", ConsoleFloat(q.w)}};
}

}
