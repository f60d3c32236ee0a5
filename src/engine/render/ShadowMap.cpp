/*
 * Keeps a square depth texture and the sun's orthographic view that fills it. Resize makes the
 * texture, unless MakeTexture already has, and wraps it in a framebuffer; size_ is set only once
 * that is complete. Aim should follow Resize, because its snapping depends on size_. After
 * BeginPass the casters are drawn with ViewProjection, and the lit pass then looks the texture up
 * through TextureMatrix.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Korvan::Engine {

ShadowMap::~ShadowMap() { Free(); }

void ShadowMap::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = textureSize_ = 0;
}

bool ShadowMap::MakeTexture(int size) {
    // An existing texture is never replaced here; Resize frees one of the wrong size before it
    // calls.
    if (texture_) return size == textureSize_;
    if (size <= 0) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With the compare mode below, linear filtering blends the results of the comparisons, not the
    // depths, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Left bound in a job's context, a texture deleted here would live on there.
    glBindTexture(GL_TEXTURE_2D, 0);
    textureSize_ = size;
    return true;
}

bool ShadowMap::Resize(int size) {
    if (size == size_ && framebuffer_) return true;
    if (size != textureSize_) Free();
    if (!MakeTexture(size)) return false;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warn("the shadow map ({} px) cannot be made on this GPU; the sun casts no shadows", size);
        Free();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::Aim(glm::vec3 cameraPosition, glm::vec3 cameraForward, glm::vec3 sunDirection) {
    const glm::vec3 toSun = glm::normalize(sunDirection);
    glm::vec3 ahead{cameraForward.x, 0.0f, cameraForward.z};
    // Looking straight up or down leaves no horizontal direction to normalize, so a fixed one
    // stands in.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    // With kReach 70 the radius is 43 m around a point 35 m ahead, which reaches from 8 m behind
    // the camera to 78 m ahead.
    radius_ = kReach * 0.5f + 8.0f;
    glm::vec3 center = cameraPosition + ahead * (kReach * 0.5f);
    center.y = 0.0f;
    // With the sun almost overhead the usual up vector would be nearly parallel to the view, and
    // lookAt would break down.
    const glm::vec3 up = std::fabs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float depth = radius_ + 120.0f;  // tall casters behind the box still throw their shadow in
    glm::mat4 view = glm::lookAtLH(center + toSun * depth, center, up);
    // Whole texels: move the centre by what its projection lies off the texel grid.
    if (size_ > 0) {
        const float texel = 2.0f * radius_ / static_cast<float>(size_);
        const glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
        // At 2048 px a texel is 86 / 2048 = 0.042 m; an origin at 0.10 lies 2.38 texels out,
        // rounds to 2, and the view shifts by -0.016.
        const glm::vec2 snapped = glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel;
        view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped.x - origin.x, snapped.y - origin.y, 0.0f)) * view;
    }
    const glm::mat4 projection = glm::orthoLH_NO(-radius_, radius_, -radius_, radius_, 0.1f, depth * 2.0f);
    viewProjection_ = projection * view;
    center_ = center;
}

glm::mat4 ShadowMap::TextureMatrix() const {
    // Scales before it moves: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and then 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * viewProjection_;
}

void ShadowMap::BeginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}
