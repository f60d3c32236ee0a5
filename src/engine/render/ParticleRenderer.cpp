/*
 * Draws particle pools as instanced, camera-facing quads with OpenGL. Init builds the shader and a
 * vertex array that reads Particle structs straight from one shared buffer, and it must succeed
 * before Draw does anything. Draw walks the enabled systems once per blend mode, uploads each
 * chosen pool into that buffer and issues one call for it. Motion, fading and the age test happen
 * in the vertex shader, driven by the system's clock.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/SceneObject.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace Korvan::Engine {

namespace {

// Four corners of a strip per instance; a particle outside its life folds to a point off screen.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aOrigin;
layout(location = 1) in vec4 aVelocity;
layout(location = 2) in vec4 aStartColor;
layout(location = 3) in vec4 aEndColor;
layout(location = 4) in vec4 aShape;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uTime;
uniform vec2 uFog;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vCorner = corner;
    float age = uTime - aOrigin.w;
    float life = aVelocity.w;
    if (age < 0.0 || age >= life) {
        vColor = vec4(0.0);
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    float t = age / life;
    float drag = aShape.z;
    // Velocity falling as exp(-drag t): the distance is its integral.
    float travel = drag > 1e-4 ? (1.0 - exp(-drag * age)) / drag : age;
    vec3 p = aOrigin.xyz + aVelocity.xyz * travel + vec3(0.0, 0.5 * aShape.w * age * age, 0.0);
    float size = mix(aShape.x, aShape.y, t) * 0.5;
    p += (uRight * corner.x + uUp * corner.y) * size;
    vec4 color = mix(aStartColor, aEndColor, t);
    float fog = clamp((distance(p, uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color.a *= 1.0 - fog;
    vColor = color;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// A soft round blob; gamma 2 as the lit pass writes.
constexpr const char* kFragment = R"(
in vec4 vColor;
in vec2 vCorner;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r >= 1.0) discard;
    float soft = smoothstep(0.0, 1.0, 1.0 - r);
    fragColor = vec4(sqrt(max(vColor.rgb, vec3(0.0))), vColor.a * soft);
}
)";

}

struct ParticleRenderer::Impl {
    ShaderProgram program;
    int viewProjection = -1, camera = -1, right = -1, up = -1, time = -1, fog = -1;
    unsigned int vao = 0;
    unsigned int buffer = 0;
    std::size_t capacity = 0;  // bytes

    // Deleting GL objects needs their context current, so the renderer has to go before the
    // context does. A zero id means Init never created that object.
    ~Impl() {
        if (buffer) glDeleteBuffers(1, &buffer);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

ParticleRenderer::ParticleRenderer() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, because unique_ptr cannot delete an incomplete type.
ParticleRenderer::~ParticleRenderer() = default;

// A failed build returns before any vertex array or buffer exists.
bool ParticleRenderer::Init(std::string& error) {
    Impl& r = *impl_;
    if (!r.program.Build("particles", kVertex, kFragment, error)) return false;
    r.viewProjection = r.program.Uniform("uViewProjection");
    r.camera = r.program.Uniform("uCamera");
    r.right = r.program.Uniform("uRight");
    r.up = r.program.Uniform("uUp");
    r.time = r.program.Uniform("uTime");
    r.fog = r.program.Uniform("uFog");
    glGenVertexArrays(1, &r.vao);
    glGenBuffers(1, &r.buffer);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Particle));
    // Each attribute is a vec4 covering 16 bytes of Particle, so origin brings startTime in its w,
    // velocity brings lifetime, and startSize brings endSize, drag and lift. Reordering the
    // struct's fields breaks the shader's reading without a compile error.
    const std::size_t offsets[5] = {offsetof(Particle, origin), offsetof(Particle, velocity), offsetof(Particle, startColor),
                                    offsetof(Particle, endColor), offsetof(Particle, startSize)};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        // The pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, which is why the
        // buffer is bound before the loop.
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[i]));
        // Advances once per instance, so all four corners of a quad read the same particle.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return true;
}

int ParticleRenderer::Draw(const View& view) {
    if (!impl_->program.Valid()) return 0;
    Impl& r = *impl_;
    int calls = 0;
    const bool everyLayer = view.mask == LayerMask::Everything();
    // Smoke first, then what glows, so that fire shows through its own smoke.
    for (BlendMode pass : {BlendMode::Transparent, BlendMode::Additive}) {
        for (ParticleSystem* system : ParticleSystem::EnabledSystems()) {
            if (system->blend != pass || !system->AnyLive() || system->SlotCount() == 0) continue;
            if (!everyLayer && !Contains(view.mask, system->GetSceneObject().Layer())) continue;
            // State is set up at the first system that really draws, and calls carries over into
            // the second pass, so this runs at most once per Draw and a frame without particles
            // leaves GL state alone.
            if (calls == 0) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LESS);
                // Without depth writes, a near particle cannot cut away one behind it that is
                // drawn later.
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                r.program.Use();
                ShaderProgram::Set(r.viewProjection, view.viewProjection);
                ShaderProgram::Set(r.camera, view.position);
                ShaderProgram::Set(r.right, view.right);
                ShaderProgram::Set(r.up, view.up);
                ShaderProgram::Set(r.fog, view.fog);
                glBindVertexArray(r.vao);
                glBindBuffer(GL_ARRAY_BUFFER, r.buffer);
            }
            if (pass == BlendMode::Additive) {
                // Adds colour times alpha to what is there. The GL_ZERO, GL_ONE pair leaves the
                // target's alpha unchanged in both modes.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            }
            // Set per system, since each one rebases its own clock and its start times only make
            // sense against that clock.
            ShaderProgram::Set(r.time, system->Clock());
            // The buffer at least doubles when it must grow: with 80-byte particles, 64 slots take
            // 5120 bytes, and a later pool of 100 needs 8000 and gets 10240.
            const std::size_t bytes = static_cast<std::size_t>(system->SlotCount()) * sizeof(Particle);
            // Orphaned each time, so the GPU may still read the last system's while this one is written.
            if (bytes > r.capacity) r.capacity = std::max(bytes, r.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.capacity), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), system->Slots());
            // Vertex ids 0 to 3 become the corners (-1,-1), (1,-1), (-1,1) and (1,1), which is
            // strip order for a quad. Dead slots are sent too and folded away by the shader.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, system->SlotCount());
            ++calls;
        }
    }
    // Depth writes must come back on, because glDepthMask also blocks a later clear of the depth
    // buffer.
    if (calls > 0) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
    return calls;
}

}
