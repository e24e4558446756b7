// The OpenGL entry points: loaded through libepoxy on the desktop; in the browser,
// Emscripten's OpenGL ES 3.0 header over WebGL 2. Included by platform .cpp files only,
// never by a header, so nothing outside platform/ sees GL.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
