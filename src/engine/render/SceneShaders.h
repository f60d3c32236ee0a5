#pragma once

namespace Korvan::Engine {

// GLSL of the scene passes, written to compile as desktop 3.30 and ES 3.00 alike
// (ShaderProgram puts the version line in front). The lit pass is built twice: as it stands, and
// after kShadowsDefine for the quality level that has shadows.
struct SceneShaders {
    static constexpr const char* kShadowsDefine = "#define SHADOWS 1\n";
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
};

}
