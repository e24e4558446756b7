/*
 * Creates a WebGL 2 context on a canvas element, makes it current and keeps the drawing buffer at
 * the size the element covers in device pixels. The constructor does the first sizing itself;
 * after that the size follows the page when FollowPageSize is called. The object owns the context
 * and destroys it at the end of its life.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/PlatformError.h"
#include "platform/gl/Gl.h"

namespace platform {
namespace {

std::string GlString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

WebCanvas::WebCanvas(std::string selector) : _selector(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // blending keeps alpha at 1; the page never shows through
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative error code, not as a null pointer.
    if (context <= 0)
        throw PlatformError(
            fmt::format("WebGL 2 is not available on canvas '{}' (error {})", _selector, static_cast<int>(context)));
    _context = static_cast<int>(context);
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        // Destroyed by hand, because the destructor does not run for an object whose constructor
        // throws.
        emscripten_webgl_destroy_context(context);
        throw PlatformError(fmt::format("the WebGL 2 context of canvas '{}' could not be made current", _selector));
    }
    // GL can be queried from here on, since the context is now current.
    _glVersion = GlString(GL_VERSION);
    _glRenderer = GlString(GL_RENDERER);
    FollowPageSize();
    engine::Log::Info(
        fmt::format("canvas '{}', {} ({}), renderer {}", _selector, ApiName(Api()), _glVersion, _glRenderer));
}

WebCanvas::~WebCanvas() { emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context)); }

bool WebCanvas::FollowPageSize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(_selector.c_str(), &width, &height);
    _css = {static_cast<float>(width), static_cast<float>(height)};
    _ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    // Written as a negation so that NaN falls back to 1 along with zero and negative values.
    if (!(_ratio > 0)) _ratio = 1;
    // A 360 x 740 box at ratio 2.5 gives 900 x 1850. The floor of 1 keeps a collapsed box from
    // producing an empty buffer.
    glm::ivec2 drawable{std::max(1L, std::lround(width * _ratio)), std::max(1L, std::lround(height * _ratio))};
    // Setting a canvas's size clears it even when the size is the same, so an unchanged size
    // returns first. The CSS size and ratio above are refreshed either way.
    if (drawable == _drawable) return false;
    _drawable = drawable;
    emscripten_set_canvas_element_size(_selector.c_str(), _drawable.x, _drawable.y);
    return true;
}

}  // namespace platform
