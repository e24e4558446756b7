/*
 * Draws small frames into off-screen targets through the real renderer and checks the pixels,
 * attachments and upload counts that come back. The drawing tests build a Renderer for the
 * fixture's window, bind a Framebuffer and only then begin the frame, so that the output lands in
 * the target. Read gives an Image whose row 0 is the top, while UI rectangles are placed with y
 * up, so expected rows run opposite to drawn ones.
 */
#include "platform/gl/Framebuffer.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "platform/gl/GlCheck.h"
#include "platform/render/Renderer.h"
#include "platform/text/GlyphQuadBuilder.h"
#include "support/HeadlessGl.h"

using namespace platform;

namespace {

class FramebufferTest : public testing_support::HeadlessGl33Test {};

}  // namespace

TEST_F(FramebufferTest, ReadingBackPutsTheFirstRowAtTheTop) {
    Renderer renderer(window->Api());
    Framebuffer target({40, 30});
    target.Bind();
    renderer.BeginFrame(target.Size(), {0, 0, 1});
    renderer.BeginUi().DrawRect({0, 0}, {40, 10}, {1, 0, 0, 1});  // the bottom third, y up
    renderer.EndUi();
    Image image = target.Read();
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    // The rectangle covers y 0 to 10 of 30, which is image rows 20 to 29; row 0 keeps the blue
    // clear colour.
    EXPECT_EQ(image.At(5, 29), glm::u8vec4(255, 0, 0, 255)) << "bottom row";
    EXPECT_EQ(image.At(5, 0), glm::u8vec4(0, 0, 255, 255)) << "top row";
}

TEST_F(FramebufferTest, AColourOnlyTargetHasNoDepthAndSaysSoWhenBound) {
    Framebuffer both({16, 8});
    Framebuffer colour({16, 8}, 1, Framebuffer::Attachments::Colour);
    EXPECT_TRUE(both.HasDepth());
    EXPECT_FALSE(colour.HasDepth());
    both.Bind();
    EXPECT_TRUE(Framebuffer::BoundHasDepth());
    colour.Bind();
    EXPECT_FALSE(Framebuffer::BoundHasDepth());
    // Read back as drawn, whatever order the colour is stored in.
    glm::vec4 clear{1.0f, 0.5f, 0.0f, 1.0f};
    Renderer renderer(window->Api());
    renderer.BeginFrame(colour.Size(), glm::vec3(clear));
    renderer.BeginUi().DrawRect({0, 0}, {16, 4}, {0, 0, 1, 1});
    renderer.EndUi();
    Image image = colour.Read();
    EXPECT_EQ(image.At(3, 7), glm::u8vec4(0, 0, 255, 255)) << "the rectangle, bottom rows";
    glm::u8vec4 top = image.At(3, 0);
    EXPECT_EQ(top.x, 255);
    // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of one.
    EXPECT_NEAR(top.y, 128, 1);
    EXPECT_EQ(top.z, 0);
    EXPECT_NO_THROW(ThrowOnGlError("a colour-only target"));
}

TEST_F(FramebufferTest, ASizeTheDriverCannotHoldIsAnErrorNamingIt) {
    // A zero side, a negative side, and a positive width of 1048576 that must be turned down as
    // too large.
    for (glm::ivec2 size : {glm::ivec2{0, 10}, glm::ivec2{10, -1}, glm::ivec2{1 << 20, 4}}) {
        try {
            Framebuffer target(size);
            ADD_FAILURE() << size.x << "x" << size.y << " was accepted";
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(size.x) + "x" + std::to_string(size.y)),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(FramebufferTest, TextDrawnAgainUploadsNoAtlasPageAgain) {
    Renderer renderer(window->Api());
    FontCache fonts;
    GlyphQuadBuilder text(fonts);
    Framebuffer target({200, 50});
    // Renderer, font cache and builder live outside the lambda, so what one frame has cached is
    // there for the next.
    auto frame = [&](const char* label) {
        target.Bind();
        renderer.BeginFrame(target.Size());
        renderer.BeginUi().DrawText(text.Build(label, {4, 46}, TextStyle{20}));
        renderer.EndUi();
    };
    frame("Level 1");
    int uploads = renderer.Ui().PageUploads();
    EXPECT_EQ(uploads, 1);
    frame("Level 1");
    // A new string, but each of its characters was already drawn by the first label.
    frame("Level 11");
    EXPECT_EQ(renderer.Ui().PageUploads(), uploads);
    frame("Level 2");  // a new glyph changes the page once
    EXPECT_EQ(renderer.Ui().PageUploads(), uploads + 1);
}
