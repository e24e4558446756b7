// Turns pending OpenGL errors into a PlatformError naming where they were found.
#pragma once
#include <string_view>

namespace platform {

void ThrowOnGlError(std::string_view where);

}  // namespace platform
