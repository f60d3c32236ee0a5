#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/IGpuJobs.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <vector>

namespace Korvan::Engine {

namespace {

constexpr int kModelLocation = 3;  // four columns: 3..6
constexpr int kTintLocation = 7;
constexpr int kParamsLocation = 8;
constexpr int kPurgeEvery = 600;   // frames between looks for meshes that are gone

struct Instance {
    glm::vec4 columns[4];
    glm::vec4 tint;
    glm::vec4 params;  // smoothness, metallic, emissive, 0
};

struct Sortable {
    std::uint64_t key;
    std::uint32_t instance;
    std::int32_t mesh;
    BlendMode blend;
};

// Instances [first, first + count) of the upload buffer, drawn with one mesh in one call.
struct Run {
    int mesh;
    int first;
    int count;
    BlendMode blend;
};

// The lit pass, with or without the shadow lookups, and its uniforms (-1 where the build has none).
struct LitProgram {
    ShaderProgram program;
    int viewProjection = -1, shadowMatrix = -1, shadowOffset = -1, camera = -1, sunDirection = -1, sunColor = -1;
    int ambientSky = -1, ambientGround = -1, fogColor = -1, fog = -1, glossFrom = -1, shadowTexel = -1, shadowMap = -1;

    bool Build(const char* name, bool shadows, std::string& error) {
        const std::string prefix = shadows ? SceneShaders::kShadowsDefine : "";
        if (!program.Build(name, prefix + SceneShaders::kLitVertex, prefix + SceneShaders::kLitFragment, error)) return false;
        viewProjection = program.Uniform("uViewProjection");
        shadowMatrix = program.Uniform("uShadowMatrix");
        shadowOffset = program.Uniform("uShadowOffset");
        camera = program.Uniform("uCamera");
        sunDirection = program.Uniform("uSunDirection");
        sunColor = program.Uniform("uSunColor");
        ambientSky = program.Uniform("uAmbientSky");
        ambientGround = program.Uniform("uAmbientGround");
        fogColor = program.Uniform("uFogColor");
        fog = program.Uniform("uFog");
        glossFrom = program.Uniform("uGlossFrom");
        shadowTexel = program.Uniform("uShadowTexel");
        shadowMap = program.Uniform("uShadowMap");
        return true;
    }
};

// One camera's view of the frame: its placement, projection and pixels (from the bottom-left).
struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    LayerMask mask = LayerMask::Everything();
    float drawDistance = 0.0f;
    int x = 0, y = 0, width = 0, height = 0;
    bool wholeTarget = false;
};

float DistanceToBox(glm::vec3 point, const Bounds& box) {
    const glm::vec3 d = glm::max(glm::abs(point - box.center) - box.extents, glm::vec3(0.0f));
    return glm::length(d);
}

}

struct Renderer::Impl {
    LitProgram lit;
    LitProgram litShadowed;
    ShaderProgram depth;
    ShaderProgram sky;
    int depthViewProjection = -1;
    int skyInverse = -1, skyCamera = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1, skySun = -1, skySunColor = -1;
    GpuMeshCache meshes;
    ParticleRenderer particles;
    ShadowMap shadowMap;
    SceneTarget target;
    unsigned int instanceBuffer = 0;
    unsigned int emptyVao = 0;
    std::size_t instanceCapacity = 0;  // bytes
    std::vector<Instance> instances;
    std::vector<Instance> upload;
    std::vector<Sortable> opaque;
    std::vector<Sortable> transparent;
    std::vector<Sortable> casters;
    std::vector<Run> runs;
    std::vector<Camera*> cameras;
    std::size_t transparentRuns = 0;  // runs [0, transparentRuns) are opaque
    std::size_t casterRuns = 0;       // then the transparent up to here, then the shadow casters
    RenderStats stats;
    int frames = 0;
    std::uint64_t rendererMadeCount = 0;  // MeshRenderer::MadeCount() when their meshes were last uploaded
    bool shadowProgramsTried = false;
    bool skyTried = false;
    IGpuJobs* jobs = nullptr;
    // What the jobs' thread makes for the quality level; nothing it writes is touched here before it is done.
    std::future<void> ahead;
    int aheadWidth = 0, aheadHeight = 0;
    bool aheadWanted = false;

    ~Impl() {
        AwaitAhead();
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    // The jobs run in order: the last one done, all are.
    void AwaitAhead() {
        if (ahead.valid()) ahead.get();
    }

    void PostAhead() {
        aheadWanted = false;
        const QualityProfile quality = QualitySettings::CurrentProfile();
        if (quality.msaaSamples <= 1 && !quality.shadows && !quality.skyGradient) return;
        const int width = aheadWidth, height = aheadHeight;
        ahead = jobs->Post([this, quality, width, height] {
            target.MakeBuffers(width, height, quality.msaaSamples);
            if (quality.shadows && ShadowPrograms()) shadowMap.MakeTexture(quality.shadowMapSize);
            if (quality.skyGradient) SkyProgram();
        });
    }

    // The programs of the shadows and of the shaded sky, compiled when a frame first has them:
    // the first frame at a lower quality (a software GPU's first launch) waits for neither. One
    // the GPU refuses leaves the effect out, said once.
    bool ShadowPrograms() {
        if (!shadowProgramsTried) {
            shadowProgramsTried = true;
            std::string error;
            if (!litShadowed.Build("lit with shadows", true, error) ||
                !depth.Build("depth", SceneShaders::kDepthVertex, SceneShaders::kDepthFragment, error)) {
                Log::Error("the shadows' shaders do not compile on this GPU; the sun casts no shadows: {}", error);
            }
            depthViewProjection = depth.Uniform("uViewProjection");
        }
        return litShadowed.program.Valid() && depth.Valid();
    }

    bool SkyProgram() {
        if (!skyTried) {
            skyTried = true;
            std::string error;
            if (!sky.Build("sky", SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, error)) {
                Log::Error("the sky's shader does not compile on this GPU; the sky is drawn flat: {}", error);
            }
            skyInverse = sky.Uniform("uInverseViewProjection");
            skyCamera = sky.Uniform("uCamera");
            skyZenith = sky.Uniform("uSkyZenith");
            skyHorizon = sky.Uniform("uSkyHorizon");
            skyGround = sky.Uniform("uSkyGround");
            skySun = sky.Uniform("uSunDirection");
            skySunColor = sky.Uniform("uSunColor");
        }
        return sky.Valid();
    }

    // Appends the runs of list (already sorted) to runs and its instances to upload.
    void AddRuns(const std::vector<Sortable>& list) {
        for (const Sortable& item : list) {
            const int at = static_cast<int>(upload.size());
            upload.push_back(instances[item.instance]);
            if (!runs.empty() && runs.back().mesh == item.mesh && runs.back().blend == item.blend &&
                runs.back().first + runs.back().count == at) {
                ++runs.back().count;
            } else {
                runs.push_back({item.mesh, at, 1, item.blend});
            }
        }
    }

    // A traffic car first coming into view would otherwise upload its meshes mid-run: everything a
    // scene holds goes to the GPU in the frame after it is made, drawn yet or not. Templates wait
    // for their copies.
    void UploadNewRenderers() {
        if (MeshRenderer::MadeCount() == rendererMadeCount) return;
        rendererMadeCount = MeshRenderer::MadeCount();
        for (const MeshRenderer* renderer : MeshRenderer::AllRenderers()) {
            if (renderer->GetMesh() && renderer->GetSceneObject().GetScene()) {
                meshes.Get(renderer->GetMesh());
            }
        }
    }

    // Lists what view sees of the renderers in mask (and, with shadows, what casts into the
    // shadow map), sorted into runs, and uploads their instances.
    void Gather(const View& view, LayerMask mask, bool shadows, int level) {
        const Frustum frustum(view.viewProjection);
        const Frustum shadowFrustum(shadowMap.ViewProjection());
        const bool everyLayer = mask == LayerMask::Everything();
        instances.clear();
        opaque.clear();
        transparent.clear();
        casters.clear();
        for (MeshRenderer* renderer : MeshRenderer::EnabledRenderers()) {
            const auto& mesh = renderer->GetMesh();
            if (!mesh || renderer->minimumQualityLevel > level ||
                (!everyLayer && !Contains(mask, renderer->GetSceneObject().Layer()))) {
                ++stats.culled;
                continue;
            }
            const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
            const Bounds world = renderer->LocalBounds().Transformed(model);
            const Material& material = renderer->GetMaterial();
            const bool visible = frustum.Intersects(world) && DistanceToBox(view.position, world) <= view.drawDistance;
            const bool caster = shadows && renderer->castShadows && material.blend == BlendMode::Opaque &&
                                shadowFrustum.Intersects(world);
            if (!visible && !caster) {
                ++stats.culled;
                continue;
            }
            const int gpu = meshes.Get(mesh);
            if (gpu < 0) continue;
            const auto index = static_cast<std::uint32_t>(instances.size());
            instances.push_back({{model[0], model[1], model[2], model[3]},
                                 material.color,
                                 {material.smoothness, material.metallic, material.emissive ? 1.0f : 0.0f, 0.0f}});
            if (visible) {
                if (material.blend == BlendMode::Opaque) {
                    opaque.push_back({static_cast<std::uint64_t>(gpu), index, gpu, material.blend});
                } else {
                    // Farthest first, so that nearer glass covers what lies behind it.
                    const float distance = glm::length(world.center - view.position);
                    const auto key = static_cast<std::uint64_t>((1.0e6f - std::min(distance, 1.0e6f - 1.0f)) * 64.0f);
                    transparent.push_back({key, index, gpu, material.blend});
                }
            }
            if (caster) casters.push_back({static_cast<std::uint64_t>(gpu), index, gpu, BlendMode::Opaque});
        }
        const auto byKey = [](const Sortable& a, const Sortable& b) { return a.key < b.key; };
        std::sort(opaque.begin(), opaque.end(), byKey);
        std::sort(transparent.begin(), transparent.end(), byKey);
        std::sort(casters.begin(), casters.end(), byKey);

        upload.clear();
        runs.clear();
        AddRuns(opaque);
        transparentRuns = runs.size();
        AddRuns(transparent);
        casterRuns = runs.size();
        AddRuns(casters);
        stats.instances += static_cast<int>(opaque.size() + transparent.size());
        stats.shadowCasters += static_cast<int>(casters.size());

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t bytes = upload.size() * sizeof(Instance);
        // Growing or not, the old storage is orphaned so that the GPU can still read what the last
        // view wrote while this one is written.
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload.data());
    }

    void Draw(const Run& run) {
        const GpuMesh& mesh = meshes.At(run.mesh);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const std::size_t base = static_cast<std::size_t>(run.first) * sizeof(Instance);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(kModelLocation + c));
            glVertexAttribPointer(static_cast<GLuint>(kModelLocation + c), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + sizeof(glm::vec4) * static_cast<std::size_t>(c)));
            glVertexAttribDivisor(static_cast<GLuint>(kModelLocation + c), 1);
        }
        glEnableVertexAttribArray(kTintLocation);
        glVertexAttribPointer(kTintLocation, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
        glVertexAttribDivisor(kTintLocation, 1);
        glEnableVertexAttribArray(kParamsLocation);
        glVertexAttribPointer(kParamsLocation, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, params)));
        glVertexAttribDivisor(kParamsLocation, 1);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
        ++stats.drawCalls;
    }

    // The shadow pass if asked for, then what Gather listed into view's part of the scene target:
    // opaque, the sky where nothing was drawn (unless the view only clears depth), then the glass.
    // first: the frame's first view, which clears the whole target unless it covers it anyway.
    void DrawView(const View& view, bool clearDepthOnly, bool first, bool shadows, glm::vec3 sunDirection, glm::vec3 sunColor) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        if (shadows) DrawShadows();
        BeginView(view, clearDepthOnly, first);
        const LitProgram& u = UseLit(view, shadows, sunDirection, sunColor);
        for (std::size_t i = 0; i < transparentRuns; ++i) Draw(runs[i]);
        if (!clearDepthOnly && QualitySettings::CurrentProfile().skyGradient && SkyProgram()) DrawSky(view, sunDirection, sunColor);
        if (casterRuns > transparentRuns) DrawBlended(u);
        DrawParticles(view);
        EndView();
    }

    // The casters into the shadow map, from the sun.
    void DrawShadows() {
        shadowMap.BeginPass();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);  // thin parts (rails, signs) have one side only
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth.Use();
        ShaderProgram::Set(depthViewProjection, shadowMap.ViewProjection());
        for (std::size_t i = casterRuns; i < runs.size(); ++i) Draw(runs[i]);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The scene target, cleared where the view draws, and the face rules of our meshes.
    void BeginView(const View& view, bool clearDepthOnly, bool first) {
        const SceneEnvironment& env = RenderSettings::environment;
        if (target.Samples() > 0) {
            target.Begin();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        if (first && (!view.wholeTarget || clearDepthOnly)) {
            // What no view covers shows the sky's colour rather than an old frame.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        glViewport(view.x, view.y, view.width, view.height);
        if (!view.wholeTarget) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(view.x, view.y, view.width, view.height);
        }
        glClear(clearDepthOnly ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The view keeps the left-handed world unmirrored, so faces wound counter-clockwise about
        // their outward normal show clockwise on screen.
        glFrontFace(GL_CW);
    }

    // The lit program (with shadows or not) in use, set up for view and the sun.
    const LitProgram& UseLit(const View& view, bool shadows, glm::vec3 sunDirection, glm::vec3 sunColor) {
        const QualityProfile& quality = QualitySettings::CurrentProfile();
        const SceneEnvironment& env = RenderSettings::environment;
        const LitProgram& u = shadows ? litShadowed : lit;
        u.program.Use();
        ShaderProgram::Set(u.viewProjection, view.viewProjection);
        ShaderProgram::Set(u.camera, view.position);
        ShaderProgram::Set(u.sunDirection, sunDirection);
        ShaderProgram::Set(u.sunColor, sunColor);
        ShaderProgram::Set(u.ambientSky, env.ambientSky);
        ShaderProgram::Set(u.ambientGround, env.ambientGround);
        ShaderProgram::Set(u.fogColor, env.skyHorizon);
        ShaderProgram::Set(u.fog, glm::vec2(std::min(env.fogStart, view.drawDistance * 0.9f), view.drawDistance));
        // Rough surfaces never pay for a highlight; without highlights none does.
        ShaderProgram::Set(u.glossFrom, quality.highlights ? 0.3f : 2.0f);
        if (shadows) {
            ShaderProgram::Set(u.shadowMatrix, shadowMap.TextureMatrix());
            // About one and a half texels of the shadow map, in metres.
            ShaderProgram::Set(u.shadowOffset, 3.0f * shadowMap.Radius() / static_cast<float>(shadowMap.Size()));
            ShaderProgram::Set(u.shadowTexel, 1.0f / static_cast<float>(shadowMap.Size()));
            ShaderProgram::Set(u.shadowMap, 1);
            shadowMap.BindTexture(1);
        }
        return u;
    }

    // The sky last, only where nothing was drawn; without it the clear colour is the horizon's.
    void DrawSky(const View& view, glm::vec3 sunDirection, glm::vec3 sunColor) {
        const SceneEnvironment& env = RenderSettings::environment;
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        sky.Use();
        ShaderProgram::Set(skyInverse, glm::inverse(view.viewProjection));
        ShaderProgram::Set(skyCamera, view.position);
        ShaderProgram::Set(skyZenith, env.skyZenith);
        ShaderProgram::Set(skyHorizon, env.skyHorizon);
        ShaderProgram::Set(skyGround, env.skyGround);
        ShaderProgram::Set(skySun, sunDirection);
        ShaderProgram::Set(skySunColor, sunColor);
        glBindVertexArray(emptyVao);
        // The full-screen triangle winds the other way from our meshes: culling would drop it.
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
    }

    // The glass and the additive glows over what is drawn, without writing depth.
    void DrawBlended(const LitProgram& u) {
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        u.program.Use();
        for (std::size_t i = transparentRuns; i < casterRuns; ++i) {
            if (runs[i].blend == BlendMode::Additive) {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            }
            Draw(runs[i]);
        }
        glDisable(GL_BLEND);
    }

    void DrawParticles(const View& view) {
        ParticleRenderer::View particleView;
        particleView.viewProjection = view.viewProjection;
        particleView.position = view.position;
        particleView.right = view.right;
        particleView.up = view.up;
        particleView.fog = glm::vec2(std::min(RenderSettings::environment.fogStart, view.drawDistance * 0.9f), view.drawDistance);
        particleView.mask = view.mask;
        stats.drawCalls += particles.Draw(particleView);
    }

    // The state the next view or the UI expects.
    void EndView() {
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

const RenderStats& Renderer::Stats() const { return impl_->stats; }

int Renderer::FramesRendered() const { return impl_->frames; }

bool Renderer::Init(std::string& error, IGpuJobs* jobs) {
    Impl& r = *impl_;
    r.jobs = jobs;
    // The rest compile when a frame first needs them.
    if (!r.lit.Build("lit", false, error)) return false;
    if (!r.particles.Init(error)) return false;
    glGenBuffers(1, &r.instanceBuffer);
    glGenVertexArrays(1, &r.emptyVao);
    r.instances.reserve(4096);
    r.upload.reserve(8192);
    r.opaque.reserve(4096);
    r.transparent.reserve(512);
    r.casters.reserve(4096);
    r.runs.reserve(1024);
    r.cameras.reserve(16);
    return true;
}

void Renderer::PrepareAhead(int width, int height) {
    Impl& r = *impl_;
    if (!r.jobs) return;
    r.aheadWidth = width;
    r.aheadHeight = height;
    r.aheadWanted = true;
}

void Renderer::Render(int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    // Asked for during the frame's update, made from here on: the levels a start passes through
    // on the way to the one it keeps (the default, then the player's) are never made.
    if (r.aheadWanted) r.PostAhead();
    if (++r.frames % kPurgeEvery == 0) r.meshes.Purge();
    r.UploadNewRenderers();
    const int level = QualitySettings::GetQualityLevel();
    const QualityProfile& quality = QualitySettings::CurrentProfile();
    const SceneEnvironment& env = RenderSettings::environment;
    width = std::max(width, 1);
    height = std::max(height, 1);

    // Lowest depth first; among equals in the order they were enabled, so the first is Main().
    // An insertion sort: stable, and unlike std::stable_sort it asks for no buffer each frame.
    r.cameras.clear();
    for (Camera* camera : Camera::EnabledCameras()) {
        auto at = r.cameras.end();
        while (at != r.cameras.begin() && (*(at - 1))->depth > camera->depth) --at;
        r.cameras.insert(at, camera);
    }
    if (r.cameras.empty() || !r.lit.program.Valid()) {
        // A frame with nothing to draw (a loading screen) neither makes the scene's buffers nor waits for them.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    r.AwaitAhead();
    r.target.Prepare(width, height, quality.msaaSamples);
    r.stats.msaaSamples = r.target.Samples();

    glm::vec3 sunDirection = env.defaultSunDirection;
    glm::vec3 sunColor = env.defaultSunColor;
    bool sunShadows = true;
    if (const Light* sun = Light::Sun()) {
        sunDirection = -sun->GetTransform().Forward();
        sunColor = sun->color * sun->intensity;
        sunShadows = sun->shadows;
    }
    sunDirection = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : glm::vec3(0, 1, 0);

    bool cleared = false;
    for (const Camera* camera : r.cameras) {
        const ViewportRect& rect = camera->viewport;
        const auto edge = [](float fraction, int size) {
            return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(size))), 0, size);
        };
        View view;
        view.x = edge(rect.x, width);
        view.y = edge(rect.y, height);
        view.width = edge(rect.x + rect.width, width) - view.x;
        view.height = edge(rect.y + rect.height, height) - view.y;
        if (view.width <= 0 || view.height <= 0) continue;
        view.wholeTarget = view.width == width && view.height == height;
        const Transform& eye = camera->GetTransform();
        view.position = eye.Position();
        view.forward = eye.Forward();
        view.right = eye.Right();
        view.up = eye.Up();
        view.mask = camera->cullingMask;
        view.drawDistance = std::min(quality.drawDistance, camera->farClipPlane);
        const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
        view.viewProjection = camera->ProjectionMatrix(aspect, view.drawDistance) * camera->ViewMatrix();

        // Only the game's own view pays for shadows; the others are small and lit by the sun alone.
        const bool shadows = camera == r.cameras.front() && quality.shadows && sunShadows && r.ShadowPrograms() &&
                             r.shadowMap.Resize(quality.shadowMapSize);
        if (shadows) r.shadowMap.Aim(view.position, view.forward, sunDirection);
        r.stats.shadows = r.stats.shadows || shadows;
        r.Gather(view, camera->cullingMask, shadows, level);
        r.DrawView(view, camera->clearDepthOnly, !cleared, shadows, sunDirection, sunColor);
        cleared = true;
    }
    if (!cleared) {
        // Every camera has an empty viewport: the window still shows the sky's colour, not old frames.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    r.target.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}
