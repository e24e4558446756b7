// Window: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context, current on the
// calling thread while the window lives. Resizable and high-DPI aware: the drawable size (GL
// pixels) can be larger than the window size (screen points); PixelDensity() is their ratio.
//
// Headless runs use SDL's offscreen video driver (a real GL context, no display needed);
// `dummy` has no GL. Without a display and without a headless request the constructor throws
// NoDisplayError with a one-line message, because SDL would otherwise fall back silently.
//
// Depends on SDL2 and libepoxy (in the .cpp only) and the engine's log for warnings.
#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "platform/gl/GraphicsApi.h"

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Windcharge";
    glm::ivec2 size{1280, 720};  // screen points
    bool headless = false;       // SDL's offscreen video driver
    GraphicsApi api = GraphicsApi::OpenGl33;
    bool vsync = true;
    bool fullScreen = false;
};

class Window {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float PixelDensity() const;
    // Dots per inch of the window's display, or 0 when the display reports none.
    float DisplayDpi() const;

    GraphicsApi Api() const { return _api; }
    const std::string& VideoDriver() const { return _driver; }
    const std::string& GlVersion() const { return _glVersion; }
    const std::string& GlRenderer() const { return _glRenderer; }
    bool IsHeadless() const { return _headless; }
    // True when the swap waits for the display; false when vsync is off or could not be set.
    bool VsyncOn() const { return _vsync; }

    void SetFullScreen(bool on);
    void ToggleFullScreen() { SetFullScreen(!_fullScreen); }
    bool IsFullScreen() const { return _fullScreen; }

    void Swap();
    SDL_Window* Handle() const { return _window; }

private:
    void CreateContext(const WindowOptions& options);
    void SetVsync(bool on);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    GraphicsApi _api;
    bool _headless;
    bool _fullScreen = false;
    bool _vsync = false;
    std::string _driver;
    std::string _glVersion;
    std::string _glRenderer;
};

}  // namespace platform
