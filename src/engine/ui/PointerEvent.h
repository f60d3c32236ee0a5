#pragma once
#include <glm/vec2.hpp>

namespace Korvan::Engine {

// One pointer's event as a widget receives it. Touch screens have several pointers at once.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, y down
    glm::vec2 pressPosition{0.0f};  // where this pointer went down
};

}
