/*
 * Compiles two shader stages, links them into a program and sets its uniforms. Compile adds the
 * API's header and returns a shader the constructor owns until linking is done; a failure in
 * either step reads the driver's log through InfoLog, frees what was made and throws ShaderError.
 * Set writes to whichever program is in use, not to the object it is called on, so Use comes
 * first.
 */
#include "platform/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/gl/Gl.h"

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero byte, so 1 is an empty log.
    if (length <= 1) return "(no info log)";
    std::vector<char> log(static_cast<std::size_t>(length));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    std::string text(log.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

GLuint Compile(const std::string& name, GLenum stage, GraphicsApi api, std::string_view body) {
    std::string source = ShaderHeader(api);
    source += body;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader and has to be read before the delete.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw ShaderError(fmt::format("shader '{}': the {} shader does not compile for {}:\n{}", name,
                                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ApiName(api), log));
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, GraphicsApi api, std::string_view vertexSource,
                             std::string_view fragmentSource)
    : _name(std::move(name)) {
    GLuint vertex = Compile(_name, GL_VERTEX_SHADER, api, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(_name, GL_FRAGMENT_SHADER, api, fragmentSource);
    } catch (...) {
        // Nothing else owns the vertex shader yet; without this it would leak when the fragment
        // shader fails.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(_program, true);
        // The destructor does not run after a throw here, so the program is deleted by hand.
        glDeleteProgram(_program);
        throw ShaderError(fmt::format("shader '{}' does not link for {}:\n{}", _name, ApiName(api), log));
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

void ShaderProgram::Use() const { glUseProgram(_program); }

int ShaderProgram::Location(const char* uniform) {
    auto found = _locations.find(uniform);
    if (found != _locations.end()) return found->second;
    int location = glGetUniformLocation(_program, uniform);
    // A -1 is cached as well, so a missing uniform costs one driver query. Locations stay valid
    // because the program is linked just once.
    _locations.emplace(uniform, location);
    return location;
}

void ShaderProgram::Set(int location, int value) { glUniform1i(location, value); }
void ShaderProgram::Set(int location, float value) { glUniform1f(location, value); }
void ShaderProgram::Set(int location, const glm::vec2& value) { glUniform2fv(location, 1, glm::value_ptr(value)); }
void ShaderProgram::Set(int location, const glm::vec3& value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void ShaderProgram::Set(int location, const glm::vec4& value) { glUniform4fv(location, 1, glm::value_ptr(value)); }
// GL_FALSE means no transpose: glm keeps matrices column by column, as GL reads them.
void ShaderProgram::Set(int location, const glm::mat3& value) {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(int location, const glm::mat4& value) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform
