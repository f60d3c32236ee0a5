#include "engine/render/Renderer.h"

#include "engine/core/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/scene/Transform.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstdint>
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
    RenderStats stats;
    int frames = 0;

    ~Impl() {
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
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
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

const RenderStats& Renderer::Stats() const { return impl_->stats; }

bool Renderer::Init(std::string& error) {
    Impl& r = *impl_;
    if (!r.lit.Build("lit", false, error)) return false;
    if (!r.litShadowed.Build("lit with shadows", true, error)) return false;
    if (!r.depth.Build("depth", SceneShaders::kDepthVertex, SceneShaders::kDepthFragment, error)) return false;
    if (!r.sky.Build("sky", SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, error)) return false;
    r.depthViewProjection = r.depth.Uniform("uViewProjection");
    r.skyInverse = r.sky.Uniform("uInverseViewProjection");
    r.skyCamera = r.sky.Uniform("uCamera");
    r.skyZenith = r.sky.Uniform("uSkyZenith");
    r.skyHorizon = r.sky.Uniform("uSkyHorizon");
    r.skyGround = r.sky.Uniform("uSkyGround");
    r.skySun = r.sky.Uniform("uSunDirection");
    r.skySunColor = r.sky.Uniform("uSunColor");
    glGenBuffers(1, &r.instanceBuffer);
    glGenVertexArrays(1, &r.emptyVao);
    r.instances.reserve(4096);
    r.upload.reserve(8192);
    r.opaque.reserve(4096);
    r.transparent.reserve(512);
    r.casters.reserve(4096);
    r.runs.reserve(1024);
    return true;
}

void Renderer::Render(int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    if (++r.frames % kPurgeEvery == 0) r.meshes.Purge();
    const int level = QualitySettings::GetQualityLevel();
    const QualityProfile& quality = QualitySettings::CurrentProfile();
    const SceneEnvironment& env = RenderSettings::environment;
    width = std::max(width, 1);
    height = std::max(height, 1);
    r.target.Prepare(width, height, quality.msaaSamples);
    r.stats.msaaSamples = r.target.Samples();

    Camera* camera = Camera::Main();
    if (!camera || !r.lit.program.Valid()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    glm::vec3 sunDirection = env.defaultSunDirection;
    glm::vec3 sunColor = env.defaultSunColor;
    bool sunShadows = true;
    if (const Light* sun = Light::Sun()) {
        sunDirection = -sun->GetTransform().Forward();
        sunColor = sun->color * sun->intensity;
        sunShadows = sun->shadows;
    }
    sunDirection = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : glm::vec3(0, 1, 0);

    const Transform& eye = camera->GetTransform();
    const glm::vec3 cameraPosition = eye.Position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float drawDistance = std::min(quality.drawDistance, camera->farClipPlane);
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect, drawDistance) * camera->ViewMatrix();
    const Frustum frustum(viewProjection);

    const bool shadows = quality.shadows && sunShadows && r.shadowMap.Resize(quality.shadowMapSize);
    if (shadows) r.shadowMap.Aim(cameraPosition, eye.Forward(), sunDirection);
    const Frustum shadowFrustum(r.shadowMap.ViewProjection());
    r.stats.shadows = shadows;

    r.instances.clear();
    r.opaque.clear();
    r.transparent.clear();
    r.casters.clear();
    for (MeshRenderer* renderer : MeshRenderer::EnabledRenderers()) {
        const auto& mesh = renderer->GetMesh();
        if (!mesh || renderer->minimumQualityLevel > level) {
            ++r.stats.culled;
            continue;
        }
        const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        const Bounds world = renderer->LocalBounds().Transformed(model);
        const Material& material = renderer->GetMaterial();
        const bool visible = frustum.Intersects(world) && DistanceToBox(cameraPosition, world) <= drawDistance;
        const bool caster = shadows && renderer->castShadows && material.blend == BlendMode::Opaque &&
                            shadowFrustum.Intersects(world);
        if (!visible && !caster) {
            ++r.stats.culled;
            continue;
        }
        const int gpu = r.meshes.Get(mesh);
        if (gpu < 0) continue;
        const auto index = static_cast<std::uint32_t>(r.instances.size());
        r.instances.push_back({{model[0], model[1], model[2], model[3]},
                               material.color,
                               {material.smoothness, material.metallic, material.emissive ? 1.0f : 0.0f, 0.0f}});
        if (visible) {
            if (material.blend == BlendMode::Opaque) {
                r.opaque.push_back({static_cast<std::uint64_t>(gpu), index, gpu, material.blend});
            } else {
                // Farthest first, so that nearer glass covers what lies behind it.
                const float distance = glm::length(world.center - cameraPosition);
                const auto key = static_cast<std::uint64_t>((1.0e6f - std::min(distance, 1.0e6f - 1.0f)) * 64.0f);
                r.transparent.push_back({key, index, gpu, material.blend});
            }
        }
        if (caster) r.casters.push_back({static_cast<std::uint64_t>(gpu), index, gpu, BlendMode::Opaque});
    }
    const auto byKey = [](const Sortable& a, const Sortable& b) { return a.key < b.key; };
    std::sort(r.opaque.begin(), r.opaque.end(), byKey);
    std::sort(r.transparent.begin(), r.transparent.end(), byKey);
    std::sort(r.casters.begin(), r.casters.end(), byKey);

    r.upload.clear();
    r.runs.clear();
    r.AddRuns(r.opaque);
    const std::size_t transparentRuns = r.runs.size();
    r.AddRuns(r.transparent);
    const std::size_t casterRuns = r.runs.size();
    r.AddRuns(r.casters);
    r.stats.instances = static_cast<int>(r.opaque.size() + r.transparent.size());
    r.stats.shadowCasters = static_cast<int>(r.casters.size());

    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    const std::size_t bytes = r.upload.size() * sizeof(Instance);
    if (bytes > r.instanceCapacity) {
        r.instanceCapacity = std::max(bytes, r.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so that the GPU can still read last frame's while this one is written.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), r.upload.data());

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    if (shadows) {
        r.shadowMap.BeginPass();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);  // thin parts (rails, signs) have one side only
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        r.depth.Use();
        ShaderProgram::Set(r.depthViewProjection, r.shadowMap.ViewProjection());
        for (std::size_t i = casterRuns; i < r.runs.size(); ++i) r.Draw(r.runs[i]);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (r.target.Samples() > 0) {
        r.target.Begin();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view keeps the left-handed world unmirrored, so faces wound counter-clockwise about their
    // outward normal show clockwise on screen.
    glFrontFace(GL_CW);

    const LitProgram& u = shadows ? r.litShadowed : r.lit;
    u.program.Use();
    ShaderProgram::Set(u.viewProjection, viewProjection);
    ShaderProgram::Set(u.camera, cameraPosition);
    ShaderProgram::Set(u.sunDirection, sunDirection);
    ShaderProgram::Set(u.sunColor, sunColor);
    ShaderProgram::Set(u.ambientSky, env.ambientSky);
    ShaderProgram::Set(u.ambientGround, env.ambientGround);
    ShaderProgram::Set(u.fogColor, env.skyHorizon);
    ShaderProgram::Set(u.fog, glm::vec2(std::min(env.fogStart, drawDistance * 0.9f), drawDistance));
    // Rough surfaces never pay for a highlight; without highlights none does.
    ShaderProgram::Set(u.glossFrom, quality.highlights ? 0.3f : 2.0f);
    if (shadows) {
        ShaderProgram::Set(u.shadowMatrix, r.shadowMap.TextureMatrix());
        // About one and a half texels of the shadow map, in metres.
        ShaderProgram::Set(u.shadowOffset, 3.0f * r.shadowMap.Radius() / static_cast<float>(r.shadowMap.Size()));
        ShaderProgram::Set(u.shadowTexel, 1.0f / static_cast<float>(r.shadowMap.Size()));
        ShaderProgram::Set(u.shadowMap, 1);
        r.shadowMap.BindTexture(1);
    }
    for (std::size_t i = 0; i < transparentRuns; ++i) r.Draw(r.runs[i]);

    // The sky last, only where nothing was drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    r.sky.Use();
    ShaderProgram::Set(r.skyInverse, glm::inverse(viewProjection));
    ShaderProgram::Set(r.skyCamera, cameraPosition);
    ShaderProgram::Set(r.skyZenith, env.skyZenith);
    ShaderProgram::Set(r.skyHorizon, env.skyHorizon);
    ShaderProgram::Set(r.skyGround, env.skyGround);
    ShaderProgram::Set(r.skySun, sunDirection);
    ShaderProgram::Set(r.skySunColor, sunColor);
    glBindVertexArray(r.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    if (casterRuns > transparentRuns) {
        glDepthFunc(GL_LESS);
        glEnable(GL_BLEND);
        u.program.Use();
        for (std::size_t i = transparentRuns; i < casterRuns; ++i) {
            if (r.runs[i].blend == BlendMode::Additive) {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            }
            r.Draw(r.runs[i]);
        }
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    r.target.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}
