#pragma once
#include <glm/vec4.hpp>

namespace Korvan::Engine {

enum class BlendMode : unsigned char {
    Opaque,
    Transparent,  // colour.a mixes it over what is behind (glass)
    Additive,     // adds light to what is behind (light beams, glows, the explosion)
};

// How a surface looks. Plain data; the windowed renderer turns it into shader inputs.
struct Material {
    glm::vec4 color{1.0f};   // linear RGBA, 0..1
    float metallic = 0.0f;   // 0..1
    float smoothness = 0.5f; // 0..1
    bool emissive = false;   // lit by itself (lamps), ignores the scene's lights
    BlendMode blend = BlendMode::Opaque;

    bool operator==(const Material&) const = default;
};

}
