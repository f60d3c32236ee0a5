#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// The sun's depth picture of the stretch of world around the camera, which the lit pass compares
// against. Needs a current context.
class ShadowMap final {
public:
    static constexpr float kReach = 70.0f;  // m ahead of the camera that shadows cover

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // (Re)makes the depth texture at size px per side; false when GL refuses (no shadows then).
    bool Resize(int size);
    // The texture alone, when there is none yet: a context sharing this one's objects can make it
    // ahead of Resize. False when one of another size is there.
    bool MakeTexture(int size);
    int Size() const { return size_; }
    // Places the sun's view: toward sunDirection (pointing at the sun), covering kReach ahead of
    // the camera, snapped to whole texels so that shadows do not crawl as the camera moves.
    void Aim(glm::vec3 cameraPosition, glm::vec3 cameraForward, glm::vec3 sunDirection);
    const glm::mat4& ViewProjection() const { return viewProjection_; }
    // ViewProjection then clip space to texture space (0..1 on every axis).
    glm::mat4 TextureMatrix() const;
    glm::vec3 Center() const { return center_; }
    float Radius() const { return radius_; }

    // Binds its framebuffer and viewport for the depth pass.
    void BeginPass() const;
    void BindTexture(int unit) const;

private:
    void Free();

    unsigned int framebuffer_ = 0;
    unsigned int texture_ = 0;
    int textureSize_ = 0;
    int size_ = 0;  // once the framebuffer is complete
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 center_{0.0f};
    float radius_ = kReach;
};

}
