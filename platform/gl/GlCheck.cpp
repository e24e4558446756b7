/*
 * Collects pending GL error codes, up to 16, into one exception's message, such as "0x0500,
 * 0x0502"; with none pending it returns quietly.
 */
#include "platform/gl/GlCheck.h"

#include <fmt/format.h>

#include <string>

#include "platform/PlatformError.h"
#include "platform/gl/Gl.h"

namespace platform {

void ThrowOnGlError(std::string_view where) {
    std::string errors;
    for (int i = 0; i < 16; ++i) {  // a lost context can report forever
        // Each call returns one error flag and clears it, so several may be waiting.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        errors += fmt::format("{}0x{:04x}", errors.empty() ? "" : ", ", static_cast<unsigned>(error));
    }
    if (!errors.empty()) throw PlatformError(fmt::format("OpenGL error after {}: {}", where, errors));
}

}  // namespace platform
