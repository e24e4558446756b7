/*
 * Checks the overlay that lists reload problems on top of the game, in two parts. Line wrapping is
 * tested as plain text, with a character count standing in for the measured width. Drawing is
 * tested on a real GL context: a frame is rendered into an offscreen framebuffer, read back and
 * judged by counting pixels of certain colours, so small changes of font or layout don't break the
 * test.
 */
#include "app/ReloadOverlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gl/Framebuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/text/FontCache.h"
#include "support/HeadlessGl.h"

namespace {

// Lines of at most `width` characters: the panel's measure, in characters.
std::vector<std::string> WrapAt(const std::string& message, std::size_t width) {
    // Wrap knows nothing of widths itself; it asks this callback whether a candidate line fits.
    return app::ReloadOverlay::Wrap(message, [width](const std::string& s) { return s.size() <= width; });
}

TEST(ReloadOverlayWrap, BreaksAtSpacesAndCutsALongPathAfterASlash) {
    struct Case {
        std::string message;
        std::size_t width;
        std::vector<std::string> lines;
    };
    // In the path case "mylevels/materials/" has 19 characters and the next piece would pass 24,
    // so the line ends at that slash. "BoardFarm.json:/colors/" has 23, which leaves "_Color" for
    // the last line. A word with neither space nor slash is cut at the width.
    const Case cases[] = {
        {"capacity must be positive", 40, {"capacity must be positive"}},
        {"capacity must be positive", 12, {"capacity", "must be", "positive"}},
        {"mylevels/materials/BoardFarm.json:/colors/_Color",
         24,
         {"mylevels/materials/", "BoardFarm.json:/colors/", "_Color"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"", 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapAt(c.message, c.width), c.lines) << c.message << " at " << c.width;
}

// Drawn on a plain green screen, as the board would be behind it.
class ReloadOverlayDrawing : public testing_support::HeadlessGl33Test {
protected:
    void SetUp() override {
        HeadlessGl33Test::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // renderer would be built with no GL context.
        if (IsSkipped()) return;
        gpu.emplace(platform::GraphicsApi::OpenGl33);
        renderer.emplace(*gpu, fonts);
    }
    platform::Image Draw(const std::vector<std::string>& problems) {
        platform::Framebuffer target(size);
        target.Bind();
        gpu->BeginFrame(size);
        auto& ui = gpu->BeginUi();
        ui.DrawRect({0, 0}, glm::vec2(size), {0.3f, 0.75f, 0.35f, 1});
        app::ReloadOverlay::Draw(problems, ui, renderer->Text(), size);
        gpu->EndUi();
        return target.Read();
    }
    const glm::ivec2 size{640, 360};
    platform::FontCache fonts;
    // Optional because it can be built only once SetUp has a context. Members are destroyed in
    // reverse order, so renderer goes before the gpu and fonts it was built from.
    std::optional<platform::Renderer> gpu;
    std::optional<platform::WorldRenderer> renderer;
};

TEST_F(ReloadOverlayDrawing, ProblemsShowAsADarkPanelWithReadableLinesAndNoneShowNothing) {
    const platform::Image none = Draw({});
    const platform::Image shown =
        Draw({"mylevels/settings/Level1Chargers.json:/ChargerCapacities/0: capacity must be positive"});
    int changed = 0, dark = 0, light = 0, orange = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // The same pixel with and without problems. The green background has channels of about
            // 77, 191 and 89, so it counts as neither dark, light nor orange.
            const glm::u8vec4 p = shown.At(x, y), q = none.At(x, y);
            changed += p != q ? 1 : 0;
            dark += p.x + p.y + p.z < 120 ? 1 : 0;
            light += p.x > 200 && p.y > 200 && p.z > 200 ? 1 : 0;
            orange += p.x > 200 && p.y > 100 && p.y < 200 && p.z < 140 ? 1 : 0;
        }
    for (int y = 0; y < size.y; y += 7)
        for (int x = 0; x < size.x; x += 7)
            ASSERT_EQ(none.At(x, y), none.At(0, 0)) << "nothing drawn at " << x << "," << y;
    // Of 230400 pixels, more than 28800 must be dark and fewer than 115200 may differ from the
    // empty frame.
    EXPECT_GT(dark, size.x * size.y / 8) << "the panel covers a good part of the screen";
    EXPECT_LT(changed, size.x * size.y / 2) << "and leaves most of the game in view";
    EXPECT_GT(light, 200) << "the message is light on the dark panel";
    EXPECT_GT(orange, 200) << "the file and pointer and the frame stand out";
}

}  // namespace
