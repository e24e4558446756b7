/*
 * Opens an SDL window with an OpenGL context and releases them in reverse order. The constructor
 * sets its hints before SDL's video starts, then creates the window and context, and sets vsync
 * last because that needs a current context. CreateContext throws on failure and leaves the
 * cleaning up to the constructor. The full-screen and vsync members follow what SDL accepted, not
 * what was asked for.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/PlatformError.h"
#include "platform/gl/Gl.h"

namespace platform {
namespace {

// An empty value counts as unset, so `DISPLAY=` is treated like no DISPLAY at all.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL picks offscreen or dummy by itself when nothing else works; for a window the
// player is meant to see, that is a failure to report, not a mode to run in.
void RequireDisplay() {
#if defined(__linux__)
    if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        throw NoDisplayError(
            "no display (DISPLAY and WAYLAND_DISPLAY are unset); run headless instead: "
            "windcharge run --headless --screenshot out.png");
#endif
}

// Runs after SDL has started, since only then is the chosen driver known. It catches what
// RequireDisplay lets through, such as a DISPLAY that is set but cannot be reached.
void RequireWindowingDriver(std::string_view driver) {
    if (EnvSet("SDL_VIDEODRIVER")) return;  // the user chose it
    if (driver == "offscreen" || driver == "dummy")
        throw NoDisplayError(
            fmt::format("no display (SDL fell back to the '{}' video driver); run headless instead: "
                        "windcharge run --headless --screenshot out.png",
                        driver));
}

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

Window::Window(const WindowOptions& options) : _api(options.api), _headless(options.headless) {
    if (_headless) {
        // Override priority, because an SDL_VIDEODRIVER in the environment would win over a hint
        // of normal priority.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an earlier headless window's choice is not ours
        RequireDisplay();
    }
    // Ctrl+C and SIGTERM go through our own flag (QuitSignal), not SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch is reported once, as a touch; the mouse events SDL makes up from it are noise.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(fmt::format("SDL video could not start: {}", SDL_GetError()));
    const char* driver = SDL_GetCurrentVideoDriver();
    _driver = driver ? driver : "?";
    try {
        if (!_headless) RequireWindowingDriver(_driver);
        CreateContext(options);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was made so
        // far is released here, context before window. A member that is still null was not
        // reached.
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    SetVsync(options.vsync);
    engine::Log::Info(
        fmt::format("video driver '{}', {} ({}), renderer {}", _driver, ApiName(_api), _glVersion, _glRenderer));
}

void Window::CreateContext(const WindowOptions& options) {
    bool es = _api == GraphicsApi::OpenGlEs30;
    // The attributes are global to SDL and outlive a window, so those of an earlier one are
    // cleared first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: the renderer draws the scene into a target of its own and brings it
    // over, into a plain colour buffer, which a software rasteriser fills by its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (_headless) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullScreen && !_headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                               options.size.y, flags);
    if (!_window)
        throw PlatformError(
            fmt::format("window could not be created (video driver '{}'): {}", _driver, SDL_GetError()));
    // Taken from the flags, not the options: a headless window never gets the bit, even when full
    // screen was asked for.
    _fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;

    _context = SDL_GL_CreateContext(_window);
    if (!_context)
        throw PlatformError(fmt::format("{} context could not be created (video driver '{}'): {}", ApiName(_api),
                                        _driver, SDL_GetError()));
    SDL_GL_MakeCurrent(_window, _context);

    int version = epoxy_gl_version();
    bool desktop = epoxy_is_desktop_gl();
    // A driver may hand back another context than the one requested. epoxy gives 33 for version
    // 3.3 and 30 for 3.0. `desktop == es` is true just when the kind is wrong: desktop GL when ES
    // was asked for, or the reverse.
    if (desktop == es || version < (es ? 30 : 33))
        throw PlatformError(fmt::format("asked for {}, got {}", ApiName(_api), GlString(GL_VERSION)));
    _glVersion = GlString(GL_VERSION);
    _glRenderer = GlString(GL_RENDERER);
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        engine::Log::Warning(fmt::format("vsync could not be turned {} ({}); frames are paced by the frame limiter",
                                         on ? "on" : "off", SDL_GetError()));
    // Asks SDL for the interval instead of trusting `on`, since a refused change leaves the
    // earlier one in force.
    _vsync = SDL_GL_GetSwapInterval() != 0;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

float Window::PixelDensity() const {
    glm::ivec2 window = WindowSize();
    // 2560 drawable pixels over 1280 points give 2; a width of 0 gives 1 instead of a division by
    // zero.
    return window.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(window.x) : 1.0f;
}

float Window::DisplayDpi() const {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0;
    return dpi;
}

void Window::SetFullScreen(bool on) {
    // _fullScreen changes only after SDL has agreed, so after a failed switch ToggleFullScreen
    // asks for the same change again.
    if (_headless || on == _fullScreen) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(fmt::format("full screen could not be turned {}: {}", on ? "on" : "off", SDL_GetError()));
        return;
    }
    _fullScreen = on;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace platform
