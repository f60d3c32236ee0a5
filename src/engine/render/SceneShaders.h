#pragma once

namespace Korvan::Engine {

// GLSL of the scene passes, written to compile as desktop 3.30 and ES 3.00 alike
// (ShaderProgram puts the version line in front).
struct SceneShaders {
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
};

}
