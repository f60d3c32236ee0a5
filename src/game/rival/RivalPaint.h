#pragma once
#include <glm/vec4.hpp>

#include <optional>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene {

// The duel's rival may drive the player's own model: it gets a paint of its own, the one of a few
// loud colours that stands furthest from the player's, so the two never look alike.
class RivalPaint final {
public:
    // The body paint of a car copy (the colour of its "Shell" renderers, linear RGBA), if it has one.
    static std::optional<glm::vec4> Of(const Engine::SceneObject& car);
    // The rival colour furthest from playerPaint.
    static glm::vec4 Choose(glm::vec4 playerPaint);
    // Paints every "Shell" renderer of the car's body, keeping each one's shine.
    static void Apply(Engine::SceneObject& car, glm::vec4 paint);
};

}
