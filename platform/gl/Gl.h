// The OpenGL entry points: loaded through libepoxy on the desktop; in the browser,
// Emscripten's OpenGL ES 3.0 header over WebGL 2. Included by platform .cpp files only,
// never by a header, so nothing outside platform/ sees GL.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>

namespace platform {

// Binds vertex attribute `location` to `components` floats at `offset` bytes into each
// `stride`-byte element of the array buffer bound now (every attribute we draw with is
// float; GL takes the offset as a pointer).
inline void FloatAttribute(GLuint location, GLint components, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace platform
