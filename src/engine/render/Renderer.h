#pragma once
#include <memory>
#include <string>

namespace Korvan::Engine {

class IGpuJobs;

struct RenderStats {
    // Summed over the frame's cameras.
    int drawCalls = 0;       // instanced draws of the scene passes
    int instances = 0;       // renderers drawn in the lit pass
    int culled = 0;          // renderers left out: outside the view, beyond the draw distance or above the quality level
    int shadowCasters = 0;
    int msaaSamples = 0;
    bool shadows = false;
};

// The forward renderer: the sun, ambient light from sky and ground, distance fog into a sky
// gradient, the sun's shadows where the quality level has them, and one instanced draw per mesh
// shared by many renderers. Every enabled camera draws, lowest depth first, the enabled
// MeshRenderers on the layers of its culling mask into its viewport; only the first has shadows.
// Needs a current context; headless runs never make one.
class Renderer final {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Compiles the shaders; false with error set when the GPU refuses them. With jobs, what a
    // quality level needs beyond them can be made ahead there (PrepareAhead).
    bool Init(std::string& error, IGpuJobs* jobs = nullptr);
    // Has the next Render start making, on the jobs' thread, what frames at the quality level of
    // that moment draw with at width×height px (the anti-aliased buffers, the shadow map, the
    // programs of the shadows, the sky and the resolve): the first frame with a camera then finds
    // it made, or waits for the rest. Without jobs that frame makes it.
    void PrepareAhead(int width, int height);
    // The scene into the window's framebuffer of width×height px, which is left bound.
    void Render(int width, int height);
    const RenderStats& Stats() const;
    // Render calls so far.
    int FramesRendered() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}
