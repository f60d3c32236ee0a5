#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace Korvan::Engine {

// A linked GL program from GLSL written to compile both as desktop 3.30 and as ES 3.00: the version
// line and the default precisions are put in front here, never in the sources. Needs a current context.
class ShaderProgram final {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False with the compiler's or linker's message in error; the program is then unusable.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    bool Valid() const { return program_ != 0; }
    void Use() const;

    // -1 for a uniform the compiler removed; setting -1 does nothing, as GL defines.
    int Uniform(const char* name) const;
    static void Set(int location, int value);
    static void Set(int location, float value);
    static void Set(int location, glm::vec2 value);
    static void Set(int location, glm::vec3 value);
    static void Set(int location, glm::vec4 value);
    static void Set(int location, const glm::mat4& value);

    // The lines put in front of every source for the current context.
    static std::string Prelude();

private:
    unsigned int program_ = 0;
};

}
