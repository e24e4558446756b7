// WebCanvas: the page's canvas with a WebGL 2 context (the renderer's OpenGL ES 3.0 path),
// current while the canvas lives. The canvas fills its box on the page; its drawing
// buffer follows the box's size times the device pixel ratio, so a high-density phone
// screen draws one GL pixel per device pixel. Browser build only (Emscripten's html5 API).
#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "platform/gl/GraphicsApi.h"

namespace platform {

class WebCanvas {
public:
    // `selector` names the canvas element ("#canvas"). Throws PlatformError when the
    // browser offers no WebGL 2.
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawing buffer to the canvas's box times the pixel ratio; true when it changed.
    bool FollowPageSize();
    // The drawing buffer in pixels (the drawable size).
    glm::ivec2 DrawableSize() const { return _drawable; }
    // The canvas's box on the page in CSS pixels.
    glm::vec2 CssSize() const { return _css; }
    // Device pixels per CSS pixel.
    float PixelRatio() const { return _ratio; }
    // A CSS pixel is 1/96 inch, so the screen's density is 96 per inch times the ratio.
    float DisplayDpi() const { return 96.0f * _ratio; }

    GraphicsApi Api() const { return GraphicsApi::OpenGlEs30; }
    const std::string& Selector() const { return _selector; }
    const std::string& GlVersion() const { return _glVersion; }
    const std::string& GlRenderer() const { return _glRenderer; }

private:
    std::string _selector;
    int _context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    glm::vec2 _css{0};
    glm::ivec2 _drawable{0};
    float _ratio = 1;
    std::string _glVersion;
    std::string _glRenderer;
};

}  // namespace platform
