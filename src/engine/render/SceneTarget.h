#pragma once
#include "engine/render/ShaderProgram.h"

namespace Korvan::Engine {

// Where the scene is drawn before it reaches the window: a multisampled framebuffer for
// anti-aliasing, resolved into the window's own; with no samples the window's is used directly.
// Needs a current context.
class SceneTarget final {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Remakes the buffers when the size or the sample count changed. Samples are capped at what
    // the GPU offers; when it offers none, the scene goes straight to the window.
    void Prepare(int width, int height, int samples);
    // The buffers alone, when there are none yet: a context sharing this one's objects can make
    // them ahead of Prepare, which keeps them if they are what it is asked for.
    void MakeBuffers(int width, int height, int samples);
    int Samples() const { return samples_; }
    // Binds the framebuffer to draw the scene into.
    void Begin() const;
    // Resolves the samples into the window's framebuffer, which is left bound.
    void Resolve();

private:
    void Free();
    void FreeBuffers();
    bool ResolveProgram();

    unsigned int framebuffer_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
    unsigned int emptyVao_ = 0;
    ShaderProgram resolve_;
    int samplesLocation_ = -1;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int asked_ = -1;
    // What the buffers were made for, and the samples they have.
    int buffersWidth_ = 0;
    int buffersHeight_ = 0;
    int buffersAsked_ = -1;
    int buffersSamples_ = 0;
    bool colorIsTexture_ = false;
    bool resolveTried_ = false;
};

}
