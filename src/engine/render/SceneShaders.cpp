/*
 * Holds the GLSL for three kinds of drawing: lit geometry, depth alone, and the sky. The lit and
 * depth vertex stages both build the model matrix from the instance columns at locations 3 to 6,
 * so those numbers have to change together. The lit vertex stage passes on world position, normal,
 * colour and view depth, which the fragment stage turns into light and then fog. SHADOWS has to be
 * defined for both lit stages or for neither, since vShadow is written in one and read in the
 * other. Lit and sky colours both end in a square root, so they reach the framebuffer in the same
 * encoding.
 */
#include "engine/render/SceneShaders.h"

namespace Korvan::Engine {

// Instances carry their placement as four columns, their colour and (smoothness, metallic,
// emissive, 0). Normals are carried by the placement divided by each axis's squared scale, which
// equals the inverse transpose for any rotation with scale.
const char* const SceneShaders::kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aParams;
uniform mat4 uViewProjection;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
out vec4 vShadow;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vParams;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    vec3 squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(squared, vec3(1e-12)));
    vColor = aColor * aTint;
    vParams = aParams;
    vWorld = world.xyz;
#ifdef SHADOWS
    // Looked up a little off the surface, so that a face does not shadow itself in speckles.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowOffset, 1.0);
#endif
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

// Costs are counted for a software GPU: the fog follows the view depth (exact when interpolated,
// no square root) into the horizon's colour, only smooth surfaces pay for a highlight, and the
// shadow lookups exist only in the program built with SHADOWS.
const char* const SceneShaders::kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vParams;
in float vDepth;
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uGlossFrom;
layout(location = 0) out vec4 fragColor;

#ifdef SHADOWS
in vec4 vShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;

float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float o = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(o, o), p.z));
    return lit * 0.25;
}
#endif

void main() {
    vec3 base = vColor.rgb;
    vec3 color = base;
    if (vParams.z < 0.5) {
        vec3 n = normalize(vNormal);
        float smoothness = vParams.x;
        float metallic = vParams.y;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float facing = max(dot(n, uSunDirection), 0.0);
        float lit = facing;
#ifdef SHADOWS
        if (facing > 0.0) lit *= Shadow();
#endif
        vec3 light = base * (1.0 - metallic * 0.85);
        if (smoothness > uGlossFrom) {
            vec3 halfway = normalize(uSunDirection + normalize(uCamera - vWorld));
            float power = exp2(smoothness * 10.0 + 1.0);
            // Schlick's stand-in for pow(x, power): a division instead of a logarithm and an exponent.
            float x = max(dot(n, halfway), 0.0);
            light += mix(vec3(0.04), base, metallic) * (x / (power - power * x + x)) * (power + 8.0) / 25.0 * smoothness;
        }
        color = base * ambient * (1.0 - metallic * 0.5) + light * uSunColor * lit;
    }
    float fog = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    // Gamma 2 instead of 2.2: a square root costs far less than a power on a software GPU.
    fragColor = vec4(sqrt(max(color, vec3(0.0))), vColor.a);
}
)";

// Reads only the position and the four placement columns, at the same locations as the lit vertex
// stage, so vertex arrays laid out for that stage can feed this one too. Normal, colours and
// parameters stay unread, which keeps the pass cheap. The result is gl_Position alone; its z,
// after the divide by w, is what lands in the depth buffer.
const char* const SceneShaders::kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The constant colour carries no information, since the rasteriser writes the depth without help
// from this stage. With ShadowMap's framebuffer bound, whose draw buffer is GL_NONE, the colour is
// dropped.
const char* const SceneShaders::kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the screen at the far plane; each pixel looks up its own view direction.
const char* const SceneShaders::kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root of y makes the colour change fastest near the horizon: at y = 0.25 it is already
// halfway to the zenith. Below the horizon the ground colour is complete at y = -0.2. The variable
// sun is the cosine of the angle to the sun, so uSunDirection must have unit length. The disc is
// full within about 1.6 degrees (0.9996) and gone at about 2.6 (0.9990). The glow is the twelfth
// power of that cosine: 30 degrees away it is about 0.18, which adds 0.02 of the sun's colour. The
// colours passed in must not be negative, because the final square root is undefined there.
const char* const SceneShaders::kSkyFragment = R"(
in vec3 vFar;
uniform vec3 uCamera;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar - uCamera);
    float y = direction.y;
    vec3 color = y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(y)) : mix(uSkyHorizon, uSkyGround, min(-y * 5.0, 1.0));
    float sun = max(dot(direction, uSunDirection), 0.0);
    float sun4 = sun * sun * sun * sun;
    float glow = sun4 * sun4 * sun4;
    color += uSunColor * (smoothstep(0.9990, 0.9996, sun) * 4.0 + glow * 0.12);
    fragColor = vec4(sqrt(color), 1.0);
}
)";

}
