/*
 * Text is laid out by a GlyphQuadBuilder on top of a FontCache, and the tests inspect the
 * resulting geometry. Build returns batches of coloured, textured vertices and the min and max of
 * the text block, while Measure and Wrap work on the same text and style without a position. The
 * tests compare these with each other and with the atlas, so expected sizes come from the font in
 * use and not from fixed pixel numbers. The y axis points up, so later lines have smaller y.
 */
#include "platform/text/GlyphQuadBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/common.hpp>

using namespace platform;

namespace {

struct Ink {
    // Starts inside out, so the first vertex sets both corners. With no vertices it stays that
    // way, with min above max.
    glm::vec2 min{1e9f}, max{-1e9f};
};

// Bounds of the quads themselves, taken over all batches, as opposed to the block bounds the
// geometry reports in min and max.
Ink InkOf(const TextGeometry& geometry) {
    Ink ink;
    for (auto& batch : geometry.batches)
        for (auto& v : batch.vertices) {
            ink.min = glm::min(ink.min, v.position);
            ink.max = glm::max(ink.max, v.position);
        }
    return ink;
}

class GlyphQuadBuilderTest : public ::testing::Test {
protected:
    // Declared before builder because members are constructed in that order and builder is
    // constructed from it.
    FontCache fonts;
    GlyphQuadBuilder builder{fonts};
};

}  // namespace

TEST_F(GlyphQuadBuilderTest, AlignmentPlacesTheBlockOnTheAnchor) {
    const glm::vec2 anchor{400, 300};
    struct Case {
        TextAlign align;
        VerticalAlign vertical;
        float x;  // where the anchor is across the block: 0 left, 0.5 centre, 1 right
        float y;  // and up it: 0 bottom, 0.5 middle, 1 top
    };
    const Case cases[] = {
        {TextAlign::Left, VerticalAlign::Top, 0, 1},        {TextAlign::Centre, VerticalAlign::Middle, 0.5f, 0.5f},
        {TextAlign::Right, VerticalAlign::Bottom, 1, 0},    {TextAlign::Centre, VerticalAlign::Top, 0.5f, 1},
        {TextAlign::Right, VerticalAlign::Middle, 1, 0.5f},
    };
    for (const Case& c : cases) {
        TextStyle style{24, FontWeight::Regular, glm::vec4(1), c.align, c.vertical};
        TextGeometry geometry = builder.Build("Charge 100%", anchor, style);
        glm::vec2 size = geometry.max - geometry.min;
        SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align) << " vertical "
                                        << static_cast<int>(c.vertical));
        // The fraction picks a point across the block that must fall on the anchor. A centred
        // block 120 wide has min.x 340, and 340 + 120 * 0.5 = 400.
        EXPECT_NEAR(geometry.min.x + size.x * c.x, anchor.x, 1.0f);
        EXPECT_NEAR(geometry.min.y + size.y * c.y, anchor.y, 1.0f);
        // Compared exactly: Measure and Build have to arrive at the same size for callers to
        // reserve space with one and draw with the other.
        EXPECT_EQ(size, builder.Measure("Charge 100%", style));
        // The ink stays inside the block, give or take a glyph's overhang.
        Ink ink = InkOf(geometry);
        EXPECT_GE(ink.min.x, geometry.min.x - 2);
        EXPECT_LE(ink.max.x, geometry.max.x + 2);
        EXPECT_GE(ink.min.y, geometry.min.y);
        EXPECT_LE(ink.max.y, geometry.max.y);
    }
}

TEST_F(GlyphQuadBuilderTest, OneQuadPerVisibleGlyphInTheStylesColour) {
    TextStyle style{20, FontWeight::Bold, {1, 0.5f, 0.25f, 1}};
    // Seven characters, of which four leave a quad. The snowman takes three bytes in UTF-8 and
    // still counts once.
    TextGeometry geometry = builder.Build("a b\tc\r\u2603", {0, 0}, style);
    EXPECT_EQ(geometry.QuadCount(), 4u) << "a, b, c and the snowman; spaces have no ink, control characters no look";
    for (auto& batch : geometry.batches)
        for (auto& v : batch.vertices) {
            EXPECT_EQ(v.colour, style.colour);
            EXPECT_GE(v.uv.x, 0);
            EXPECT_LE(v.uv.y, 1);
        }
    EXPECT_EQ(builder.Build("", {0, 0}, style).QuadCount(), 0u);
}

TEST_F(GlyphQuadBuilderTest, LinesStackDownOneLineSkipApart) {
    TextStyle style{24};
    TextGeometry one = builder.Build("Level", {10, 500}, style);
    TextGeometry two = builder.Build("Level\nLevel", {10, 500}, style);
    // The atlas is asked for by hand, so weight and size must match what style{24} gives by
    // default.
    int skip = fonts.Atlas(FontWeight::Regular, 24).GetFont().LineSkip();
    EXPECT_FLOAT_EQ(two.max.y - two.min.y, 2.0f * static_cast<float>(skip));
    // Fatal on failure, because the loop below pairs vertices by splitting the list in two equal
    // halves.
    ASSERT_EQ(two.QuadCount(), 2 * one.QuadCount());
    const auto& first = two.batches[0].vertices;
    // Both lines are expected in one batch, the upper line first. The text has 5 visible glyphs a
    // line, so quads 0 to 4 are the upper line and 5 to 9 the lower.
    std::size_t half = first.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_FLOAT_EQ(first[i + half].position.x, first[i].position.x);
        EXPECT_FLOAT_EQ(first[i].position.y - first[i + half].position.y, static_cast<float>(skip));
    }
}

TEST_F(GlyphQuadBuilderTest, WrapBreaksBetweenWordsWhereALineWouldBeTooWide) {
    TextStyle style{24};
    const std::string hint = "DRAG ONTO A TWIN TO MERGE";
    // Measured from the font, so the breaks expected below do not depend on its exact widths.
    const float twoWords = builder.Measure("DRAG ONTO", style).x;
    struct Case {
        std::string text;
        float width;
        std::string wrapped;
    };
    const Case cases[] = {
        {hint, builder.Measure(hint, style).x, hint},              // fits as it is
        {hint, twoWords + 1, "DRAG ONTO\nA TWIN TO\nMERGE"},       // "A TWIN TO" is narrower than "DRAG ONTO"
        {hint, 1, "DRAG\nONTO\nA\nTWIN\nTO\nMERGE"},               // a word too wide keeps a line of its own
        {"DRAG ONTO\nA TWIN", twoWords + 1, "DRAG ONTO\nA TWIN"},  // its own breaks stay
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        const std::string wrapped = builder.Wrap(c.text, style, c.width);
        EXPECT_EQ(wrapped, c.wrapped) << c.text << " in " << c.width;
        // Width 1 is left out: each word there is wider than the limit and is kept whole, so the
        // result cannot fit.
        if (c.width > 1) {
            EXPECT_LE(builder.Measure(wrapped, style).x, c.width) << c.text;
        }
    }
}

TEST_F(GlyphQuadBuilderTest, BuildingTheSameTextAgainRasterisesNothing) {
    TextStyle style{18};
    builder.Build("1,250 coins", {0, 0}, style);
    GlyphAtlas& atlas = fonts.Atlas(FontWeight::Regular, 18);
    int rasterised = atlas.RasterisedCount();
    std::uint64_t version = atlas.Pages()[0]->version;
    builder.Build("1,250 coins", {50, 80}, style);
    // Its characters all occur in "1,250 coins", so the atlas has nothing new to draw.
    builder.Build("520 coins", {50, 80}, style);
    EXPECT_EQ(atlas.RasterisedCount(), rasterised);
    EXPECT_EQ(atlas.Pages()[0]->version, version);
}
