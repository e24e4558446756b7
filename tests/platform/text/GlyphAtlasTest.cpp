/*
 * Each test makes its own FontCache, takes the GlyphAtlas for a weight and size from it, and asks
 * that atlas for glyphs through Find. The checks rest on what the atlas exposes: how many glyphs
 * it has rasterised, its list of pages, and each page's version and pixels. Equal counts and
 * versions before and after a request show that it was answered from earlier work. The FontFiles
 * tests at the end cover the step before that, where the font paths come from and how a missing
 * file is reported.
 */
#include "platform/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/PlatformError.h"
#include "platform/text/FontCache.h"

using namespace platform;

TEST(GlyphAtlas, ASecondRequestForAGlyphRasterisesAndAllocatesNothing) {
    FontCache fonts;
    GlyphAtlas& atlas = fonts.Atlas(FontWeight::Regular, 24);
    // Taken by value, so the comparison further down is against what the first request returned
    // and not against the atlas's own entry.
    Glyph first = atlas.Find(U'W');
    ASSERT_EQ(atlas.RasterisedCount(), 1);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    // Read after the first Find, because placing that glyph writes to the page.
    std::uint64_t version = atlas.Pages()[0]->version;

    Glyph again = atlas.Find(U'W');
    EXPECT_EQ(atlas.RasterisedCount(), 1);
    EXPECT_EQ(atlas.Pages().size(), 1u);
    EXPECT_EQ(atlas.Pages()[0]->version, version) << "the page was not touched";
    EXPECT_EQ(again.origin, first.origin);
    EXPECT_EQ(&fonts.Atlas(FontWeight::Regular, 24), &atlas) << "one atlas per weight and size";
    EXPECT_NE(&fonts.Atlas(FontWeight::Bold, 24), &atlas);
    EXPECT_NE(&fonts.Atlas(FontWeight::Regular, 25), &atlas);
}

TEST(GlyphAtlas, GlyphsCarryTheirInkAndMetrics) {
    FontCache fonts;
    GlyphAtlas& atlas = fonts.Atlas(FontWeight::Regular, 32);
    const Glyph& a = atlas.Find(U'A');
    const Glyph& g = atlas.Find(U'g');
    // All three references are used after further Find calls, so this test also needs the atlas to
    // leave earlier entries where they are when it adds new ones.
    const Glyph& space = atlas.Find(U' ');
    EXPECT_GT(a.size.x, 10);
    EXPECT_GT(a.advance, a.size.x / 2);
    EXPECT_GT(a.offset.y, 15) << "a capital stands well above the baseline";
    // offset.y is the height of the glyph's top above the baseline, so its bottom is at offset.y -
    // size.y. A glyph 18 high with offset 13 ends 5 below the baseline.
    EXPECT_GT(g.size.y, g.offset.y) << "a descender reaches below the baseline";
    EXPECT_EQ(space.page, -1) << "no ink";
    EXPECT_GT(space.advance, 0);

    // The glyph's pixels are in the page: coverage inside, white everywhere.
    const AtlasPage& page = *atlas.Pages()[static_cast<std::size_t>(a.page)];
    int covered = 0;
    for (int y = 0; y < a.size.y; ++y)
        for (int x = 0; x < a.size.x; ++x) {
            // Rows of RGBA, four bytes a pixel. On a page 512 wide, origin (10, 3) with x 2 and y
            // 1 gives (4 * 512 + 12) * 4 = 8240, and the alpha byte is at 8243.
            std::size_t i = (static_cast<std::size_t>(a.origin.y + y) * page.size + a.origin.x + x) * 4;
            ASSERT_EQ(page.rgba[i], 255);
            covered += page.rgba[i + 3] > 128 ? 1 : 0;
        }
    EXPECT_GT(covered, a.size.x * a.size.y / 8);
}

TEST(GlyphAtlas, AFullPageOpensAnotherAndPlacedGlyphsNeverMove) {
    FontCache fonts;
    GlyphAtlas& atlas = fonts.Atlas(FontWeight::Regular, 20);
    std::vector<char32_t> codes;
    // The three ranges give 94 + 400 + 64 = 558 codes, which must be enough to overflow a page at
    // size 20.
    for (char32_t c = 0x21; c < 0x7F; ++c) codes.push_back(c);    // ASCII
    for (char32_t c = 0xC0; c < 0x250; ++c) codes.push_back(c);   // Latin supplements
    for (char32_t c = 0x410; c < 0x450; ++c) codes.push_back(c);  // Cyrillic
    Glyph first = atlas.Find(codes[0]);
    for (char32_t c : codes) atlas.Find(c);
    ASSERT_GT(atlas.Pages().size(), 1u) << "the glyphs overflow one page";
    const Glyph& again = atlas.Find(codes[0]);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.origin, first.origin);

    // No two glyphs of a page overlap.
    std::vector<std::vector<bool>> taken(atlas.Pages().size());
    // The bitmaps are sized once all the codes have been placed. The Find calls below must not
    // open another page, or its index would lie past the end of taken.
    for (std::size_t p = 0; p < taken.size(); ++p) {
        const auto side = static_cast<std::size_t>(atlas.Pages()[p]->size);
        taken[p].assign(side * side, false);
    }
    std::set<char32_t> seen;
    for (char32_t c : codes) {
        const Glyph& g = atlas.Find(c);
        // A glyph without ink has page -1 and no pixels to mark. The set is keyed by code, so two
        // codes that both fell back to the replacement glyph would count as an overlap; the ranges
        // must stay within what the font covers.
        if (g.page < 0 || !seen.insert(c).second) continue;
        auto& used = taken[static_cast<std::size_t>(g.page)];
        const auto size = static_cast<std::size_t>(atlas.Pages()[static_cast<std::size_t>(g.page)]->size);
        for (int y = g.origin.y; y < g.origin.y + g.size.y; ++y)
            for (int x = g.origin.x; x < g.origin.x + g.size.x; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x);
                ASSERT_FALSE(used[at]) << "U+" << std::hex << static_cast<unsigned>(c);
                used[at] = true;
            }
    }
}

TEST(GlyphAtlas, ACharacterTheFontLacksShowsTheReplacementGlyph) {
    FontCache fonts;
    GlyphAtlas& atlas = fonts.Atlas(FontWeight::Regular, 24);
    const Glyph& missing = atlas.Find(0x10FFFD);  // private use: in no font
    const Glyph& replacement = atlas.Find(0xFFFD);
    EXPECT_EQ(missing.origin, replacement.origin);
    EXPECT_EQ(missing.page, replacement.page);
    // Two requests but one rasterisation: the absent character is answered with the entry for
    // U+FFFD.
    EXPECT_EQ(atlas.RasterisedCount(), 1);
}

TEST(FontFiles, AMissingFontIsAnErrorNamingItsPath) {
    FontFiles files = FontFiles::InDirectory("/nonexistent/fonts");
    // Outside the try block, since building the cache on a bad folder must succeed; the error is
    // due when an atlas is first asked for.
    FontCache fonts(files);
    try {
        fonts.Atlas(FontWeight::Bold, 20);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans-Bold.ttf"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(FontFiles::DirectoryVariable), std::string::npos) << e.what();
    }
}

TEST(FontFiles, TheEnvironmentPointsAtAnotherFolder) {
    const char* before = std::getenv(FontFiles::DirectoryVariable);
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string saved = before ? before : "";
    setenv(FontFiles::DirectoryVariable, "/opt/fonts", 1);
    FontFiles chosen = FontFiles::Default();
    unsetenv(FontFiles::DirectoryVariable);
    FontFiles system = FontFiles::Default();
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (before) setenv(FontFiles::DirectoryVariable, saved.c_str(), 1);

    EXPECT_EQ(chosen.regular, "/opt/fonts/DejaVuSans.ttf");
    EXPECT_EQ(chosen.bold, "/opt/fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(system.regular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}
