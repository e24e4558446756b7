// The OpenGL entry points, loaded through libepoxy. Included by platform .cpp files only,
// never by a header, so nothing outside platform/ sees GL.
#pragma once
#include <epoxy/gl.h>
