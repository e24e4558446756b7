// ShaderProgram: a vertex and a fragment shader compiled and linked for one GraphicsApi.
// Sources are written without a #version line; ShaderHeader(api) is put in front, so the
// same text serves OpenGL 3.3 core and OpenGL ES 3.0. Attributes use explicit locations.
// A failure throws ShaderError whose message names the program and stage and holds the
// driver's info log. Uniform locations are looked up once and cached.
#pragma once
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/PlatformError.h"
#include "platform/gl/GraphicsApi.h"

namespace platform {

class ShaderError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class ShaderProgram {
public:
    ShaderProgram(std::string name, GraphicsApi api, std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    const std::string& Name() const { return _name; }
    unsigned int Id() const { return _program; }

    // -1 when the program has no such active uniform (the setters then do nothing).
    int Location(const char* uniform);
    // By name (looked up in the cache), or by a location kept from Location() for hot paths.
    template <class T>
    void Set(const char* uniform, const T& value) {
        Set(Location(uniform), value);
    }
    static void Set(int location, int value);
    static void Set(int location, float value);
    static void Set(int location, const glm::vec2& value);
    static void Set(int location, const glm::vec3& value);
    static void Set(int location, const glm::vec4& value);
    static void Set(int location, const glm::mat3& value);
    static void Set(int location, const glm::mat4& value);

private:
    std::string _name;
    unsigned int _program = 0;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace platform
