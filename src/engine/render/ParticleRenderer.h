#pragma once
#include "engine/physics/LayerMask.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Korvan::Engine {

// Draws every enabled ParticleSystem on the view's layers as camera-facing quads, one instanced
// call each: the pool goes up as it is, and the vertex shader places each particle from its
// start, velocity and age. Over the opaque scene and the sky, depth-tested, writing no depth.
// Needs a current context.
class ParticleRenderer final {
public:
    struct View {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        glm::vec2 fog{0.0f, 1.0f};  // m: where it starts and where it is complete
        LayerMask mask = LayerMask::Everything();
    };

    ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;
    ~ParticleRenderer();

    bool Init(std::string& error);
    // The draw calls made.
    int Draw(const View& view);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}
