/*
 * Maps each API to the text its shaders begin with and to a readable name; GLSL wants the #version
 * line ahead of other shader code, so the header goes first.
 */
#include "platform/gl/GraphicsApi.h"

namespace platform {

std::string ShaderHeader(GraphicsApi api) {
    switch (api) {
        case GraphicsApi::OpenGl33:
            return "#version 330 core\n";
        case GraphicsApi::OpenGlEs30:
            return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    }
    // Reached only by a value outside the enum.
    return {};
}

const char* ApiName(GraphicsApi api) {
    switch (api) {
        case GraphicsApi::OpenGl33:
            return "OpenGL 3.3 core";
        case GraphicsApi::OpenGlEs30:
            return "OpenGL ES 3.0";
    }
    return "?";
}

}  // namespace platform
