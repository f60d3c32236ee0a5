#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// A scene's surroundings: the sky gradient, the ambient light from sky and ground, and the
// distance fog that fades the world into the sky's horizon. Colours are linear RGB.
struct SceneEnvironment {
    glm::vec3 skyZenith{0.18f, 0.38f, 0.80f};
    glm::vec3 skyHorizon{0.66f, 0.78f, 0.90f};
    glm::vec3 skyGround{0.46f, 0.50f, 0.50f};    // below the horizon
    glm::vec3 ambientSky{0.36f, 0.42f, 0.54f};   // light from above
    glm::vec3 ambientGround{0.18f, 0.17f, 0.14f};
    // m from the camera where the fog begins; it is complete at the quality level's draw distance.
    float fogStart = 60.0f;
    // Where the sun shines from when no Light is enabled: a direction toward the sun.
    glm::vec3 defaultSunDirection{-0.35f, 0.8f, -0.45f};
    glm::vec3 defaultSunColor{1.0f, 0.95f, 0.85f};
};

// The environment the renderer draws with; content sets it when it builds a scene
// (`RenderSettings::environment = {}` restores the defaults).
struct RenderSettings {
    static inline SceneEnvironment environment;
};

}
