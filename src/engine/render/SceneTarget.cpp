/*
 * Draws the scene into multisampled buffers and averages them into the window. Prepare comes first
 * each time: it frees what no longer fits, has MakeBuffers fill the gap and attaches the buffers
 * to a framebuffer; then Begin binds it and Resolve empties it into framebuffer 0. The buffers
 * have their own record of size and samples, apart from the framebuffer's, because contexts can
 * share textures and renderbuffers but not framebuffers. Whenever multisampling is not to be had,
 * framebuffer_ stays 0, so Begin binds the window itself and Resolve returns at once.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace Korvan::Engine {

namespace {

// Averages a pixel's samples in the order GL's own resolve adds them, so the picture is the same.
constexpr const char* kResolveVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// gl_FragCoord lies at pixel centres, so cutting off the fraction gives the texel: 10.5 becomes
// 10. That holds only while the texture and the window have the same size. uSamples must be the
// count the texture really has, as fetching a sample beyond it is undefined.
constexpr const char* kResolveFragment = R"(
uniform sampler2DMS uColor;
uniform int uSamples;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 sum = texelFetch(uColor, at, 0);
    for (int i = 1; i < uSamples; ++i) sum += texelFetch(uColor, at, i);
    fragColor = sum * (1.0 / float(uSamples));
}
)";

// WebGL 2 (ES 3.0) has no multisampled textures: there the resolve is always the blit, and these
// are never called.
#ifdef __EMSCRIPTEN__
constexpr bool kMultisampledTextures = false;
constexpr GLenum kMaxTextureSamples = GL_MAX_SAMPLES;
void MakeColorTexture(GLuint, int, int, int) {}
void AttachColorTexture(GLuint) {}
void BindColorTexture(GLuint) {}
#else
constexpr bool kMultisampledTextures = true;
// Multisampled colour textures have a limit of their own, which may be lower than the one for
// renderbuffers.
constexpr GLenum kMaxTextureSamples = GL_MAX_COLOR_TEXTURE_SAMPLES;

void MakeColorTexture(GLuint texture, int samples, int width, int height) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // GL_TRUE asks for fixed sample locations. GL demands them when a framebuffer mixes
    // multisampled textures with renderbuffers, as the depth buffer is here; otherwise the
    // framebuffer would be incomplete.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

void AttachColorTexture(GLuint texture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
}

void BindColorTexture(GLuint texture) { glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture); }
#endif

}

SceneTarget::~SceneTarget() {
    Free();
    FreeBuffers();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Drops the framebuffer but keeps the buffers, so Prepare can attach ones made ahead. The size and
// asked_ stay as well.
void SceneTarget::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    samples_ = 0;
}

void SceneTarget::FreeBuffers() {
    if (color_) {
        if (colorIsTexture_) {
            glDeleteTextures(1, &color_);
        } else {
            glDeleteRenderbuffers(1, &color_);
        }
    }
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    color_ = depth_ = 0;
    colorIsTexture_ = false;
    buffersWidth_ = buffersHeight_ = buffersSamples_ = 0;
    buffersAsked_ = -1;
}

// On a software GPU GL's resolve blit costs a compile of its own at its first use (about 40 ms
// with llvmpipe), three times that of this small program.
bool SceneTarget::ResolveProgram() {
    if (!resolveTried_) {
        // Set before the build, so a shader that fails is neither compiled nor warned about again.
        resolveTried_ = true;
        std::string error;
        if (kMultisampledTextures && !resolve_.Build("resolve", kResolveVertex, kResolveFragment, error)) {
            Log::Warn("the anti-aliasing's resolve shader does not compile on this GPU; resolving with a blit: {}", error);
        }
        samplesLocation_ = resolve_.Uniform("uSamples");
    }
    return resolve_.Valid();
}

void SceneTarget::MakeBuffers(int width, int height, int samples) {
    if (color_ || depth_ || samples <= 1 || width <= 0 || height <= 0) return;
    buffersWidth_ = width;
    buffersHeight_ = height;
    // Keeps the count asked for, not the capped one, since Prepare compares requests: asked for 8
    // where the GPU has 4, this is 8 and buffersSamples_ becomes 4, and the next request for 8
    // still matches.
    buffersAsked_ = samples;
    colorIsTexture_ = ResolveProgram();
    GLint most = 0;
    glGetIntegerv(colorIsTexture_ ? kMaxTextureSamples : GL_MAX_SAMPLES, &most);
    const int use = std::min(samples, static_cast<int>(most));
    if (use <= 1) {
        colorIsTexture_ = false;
        return;
    }
    if (colorIsTexture_) {
        glGenTextures(1, &color_);
        MakeColorTexture(color_, use, width, height);
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_RGBA8, width, height);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_DEPTH_COMPONENT24, width, height);
    // Left bound in a job's context, a buffer deleted here would live on there.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    buffersSamples_ = use;
}

void SceneTarget::Prepare(int width, int height, int samples) {
    // Also true after a failed attempt with the same values, so an unsupported setting is not
    // tried again on every call.
    if (width == width_ && height == height_ && samples == asked_) return;
    Free();
    width_ = width;
    height_ = height;
    asked_ = samples;
    if (width != buffersWidth_ || height != buffersHeight_ || samples != buffersAsked_) FreeBuffers();
    MakeBuffers(width, height, samples);
    if (buffersSamples_ <= 1) return;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (colorIsTexture_) {
        AttachColorTexture(color_);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warn("{}x anti-aliasing is not available on this GPU; the scene is drawn without it", buffersSamples_);
        Free();
        FreeBuffers();
        return;
    }
    // Vertex arrays are not shared between contexts, so this one is made here and not in
    // MakeBuffers. The core profile needs one bound even for a draw without attributes.
    if (colorIsTexture_ && !emptyVao_) glGenVertexArrays(1, &emptyVao_);
    samples_ = buffersSamples_;
}

void SceneTarget::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void SceneTarget::Resolve() {
    if (framebuffer_ == 0) return;
    if (!colorIsTexture_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisampled blit cannot scale, so both rectangles are the same.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // Any of these left on could drop or alter pixels of the triangle. They are still off on
    // return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    resolve_.Use();
    ShaderProgram::Set(samplesLocation_, samples_);
    // The sampler uColor is never set and so keeps GL's initial value 0, which means texture unit
    // 0.
    glActiveTexture(GL_TEXTURE0);
    BindColorTexture(color_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    BindColorTexture(0);
}

}
