/*
 * Compiles two shader stages, links them into a program and sets its uniforms by name. The
 * constructor either leaves a linked program or throws with the driver's log, having deleted the
 * GL objects it made. Each Set goes through Location, which asks GL for a name once and remembers
 * the answer; glUniform calls act on the current program, so Use has to come before Set.
 */
#include "engine/render/gl/Program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

GLuint Compile(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One char more than the length, so the text ends in a zero even when the driver reports
        // an empty log.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

Program::Program(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first stage is deleted
        // here.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Shaders still attached are only marked for deletion; GL drops them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        // Deleted after the log is read, and by hand, since the destructor will not run.
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("the ") + name +
                                 " program does not link: " + log.data());
    }
}

Program::~Program() {
    glDeleteProgram(program_);
}

void Program::Use() const {
    glUseProgram(program_);
}

int Program::Location(const char* uniform) {
    const auto found = locations_.find(uniform);
    if (found != locations_.end()) {
        return found->second;
    }
    const int location = glGetUniformLocation(program_, uniform);
    // A name the program lacks is remembered as -1, which glUniform calls silently ignore.
    locations_.emplace(uniform, location);
    return location;
}

void Program::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void Program::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void Program::Set(const char* uniform, Vector2 value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void Program::Set(const char* uniform, Vector3 value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void Program::Set(const char* uniform, Vector4 value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
// GL_FALSE because glm stores matrices by column, as GL expects them.
void Program::Set(const char* uniform, const Matrix4x4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
