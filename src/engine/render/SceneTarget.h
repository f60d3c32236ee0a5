#pragma once

namespace Korvan::Engine {

// Where the scene is drawn before it reaches the window: a multisampled framebuffer for
// anti-aliasing, or a smaller one for a lower resolution, resolved or scaled up into the window's
// own; with neither the window's is used directly. Needs a current context.
class SceneTarget final {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Remakes the buffers when the size, the sample count or the scale changed. Samples are capped
    // at what the GPU offers; scale (0.25..1) applies only without samples.
    void Prepare(int width, int height, int samples, float scale);
    int Samples() const { return samples_; }
    // Pixels the scene is drawn at.
    int Width() const { return framebuffer_ ? targetWidth_ : width_; }
    int Height() const { return framebuffer_ ? targetHeight_ : height_; }
    // Binds the framebuffer to draw the scene into, with its viewport.
    void Begin() const;
    // Resolves or scales the picture into the window's framebuffer, which is left bound.
    void Resolve() const;

private:
    void Free();

    unsigned int framebuffer_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
    void Make(int width, int height, int samples);

    int width_ = 0;
    int height_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int samples_ = 0;
    int asked_ = -1;
    float askedScale_ = 0.0f;
};

}
