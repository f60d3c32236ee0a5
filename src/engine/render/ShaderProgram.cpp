/*
 * Compiles a vertex and a fragment source, links them into one GL program and sets its uniforms.
 * Build sends both sources through Compile, which puts the prelude in front, and passes any
 * message from GL back with the program's name and the stage that failed. program_ is filled only
 * after a successful link, so Valid holds exactly when there is a program to use. The Set
 * functions act on whichever program is in use, so Use has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace Korvan::Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length includes the closing zero and is 0 when there is no log; at least one zeroed
    // character keeps the text terminated.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    // GLSL wants the version line before everything else, so defines such as kShadowsDefine belong
    // at the start of the source, after the prelude.
    const std::string full = ShaderProgram::Prelude() + std::string(source);
    const GLuint shader = glCreateShader(stage);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

std::string ShaderProgram::Prelude() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    // ES gives fragment shaders no default precision for floats or shadow samplers, and the
    // sources state none.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                          std::string& error) {
    // The old program goes first, so a failed rebuild leaves none rather than the previous one.
    if (program_ != 0) glDeleteProgram(program_);
    program_ = 0;
    std::string stageError;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    if (vertex == 0) {
        error = fmt::format("shader {}: vertex stage: {}", name, stageError);
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = fmt::format("shader {}: fragment stage: {}", name, stageError);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = fmt::format("shader {}: link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return program_ != 0 ? glGetUniformLocation(program_, name) : -1; }

void ShaderProgram::Set(int location, int value) { glUniform1i(location, value); }
void ShaderProgram::Set(int location, float value) { glUniform1f(location, value); }
void ShaderProgram::Set(int location, glm::vec2 value) { glUniform2fv(location, 1, glm::value_ptr(value)); }
void ShaderProgram::Set(int location, glm::vec3 value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void ShaderProgram::Set(int location, glm::vec4 value) { glUniform4fv(location, 1, glm::value_ptr(value)); }
void ShaderProgram::Set(int location, const glm::mat4& value) {
    // GL_FALSE means no transposing: glm stores columns first, as GL expects.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}
