/*
 * The parameterised tests use the window provided by the HeadlessGlTest fixture, once for each
 * graphics API, and check what it reports about itself. The last test opens a Window directly,
 * with the display variables cleared, and expects a NoDisplayError whose message fits on one line.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/HeadlessGl.h"

using namespace platform;

namespace {

class WindowTest : public testing_support::HeadlessGlTest {};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive this object, as a string literal does. The
    // old value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An optional keeps a variable that was set to an empty string apart from one that was not
        // set.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST_P(WindowTest, AHeadlessWindowRunsOnTheOffscreenDriverWithTheAskedApi) {
    EXPECT_EQ(window->VideoDriver(), "offscreen");
    EXPECT_TRUE(window->IsHeadless());
    bool es = window->GlVersion().find("OpenGL ES") != std::string::npos;
    EXPECT_EQ(es, GetParam() == GraphicsApi::OpenGlEs30) << window->GlVersion();
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(64, 64));
    EXPECT_FLOAT_EQ(window->PixelDensity(), 1.0f);
    window->ToggleFullScreen();
    EXPECT_FALSE(window->IsFullScreen()) << "a headless window has no screen to fill";
}

INSTANTIATE_TEST_SUITE_P(Apis, WindowTest, WC_BOTH_GRAPHICS_APIS);

TEST(Window, WithNoDisplayAndNoHeadlessRequestItSaysSoInOneLine) {
    // All three have to be cleared, as a value in one could still lead to a driver or a display.
    // They are restored at the end of the test, also when it fails.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    try {
        Window window(WindowOptions{});
        FAIL() << "a window opened with no display";
    } catch (const NoDisplayError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("no display"), std::string::npos) << message;
        EXPECT_NE(message.find("windcharge run --headless"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}
