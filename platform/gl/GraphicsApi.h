// GraphicsApi: which OpenGL flavour the context speaks. The shaders are written once;
// only their version line (and the ES precision line) differs between the two.
#pragma once
#include <string>

namespace platform {

enum class GraphicsApi { OpenGl33, OpenGlEs30 };

// The first lines of every shader for this API.
std::string ShaderHeader(GraphicsApi api);
const char* ApiName(GraphicsApi api);

}  // namespace platform
