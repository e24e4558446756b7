// GlyphAtlas: the glyphs of one font at one pixel size, rasterised once each and packed
// into square RGBA pages (white, coverage in alpha) in rows ("shelves"). A page that is
// full stays as it is and a new one opens, so a glyph never moves once placed and text
// geometry built earlier stays valid. The pages live on the CPU; the UI renderer uploads a
// page again when its version changes. Needs stb_truetype only, no GL.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/Font.h"

namespace platform {

struct AtlasPage {
    std::uint64_t id;  // unique in the process, so a texture cache can key on it
    int size;          // width and height in pixels
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;  // grows whenever pixels change
};

struct Glyph {
    int page = -1;         // index into Pages(); -1 for a glyph with no ink
    glm::ivec2 origin{0};  // top-left pixel in the page
    glm::ivec2 size{0};
    glm::ivec2 offset{0};  // top-left corner from the pen, y up
    int advance = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(std::unique_ptr<Font> font);

    // The glyph for `code`; a character the font lacks shows as U+FFFD (or '?').
    const Glyph& Find(char32_t code);

    const Font& GetFont() const { return *_font; }
    const std::vector<std::unique_ptr<AtlasPage>>& Pages() const { return _pages; }
    // How many glyphs were rasterised so far; a cached glyph adds nothing.
    int RasterisedCount() const { return _rasterised; }

private:
    char32_t Substitute(char32_t code) const;
    Glyph Place(const GlyphBitmap& bitmap);
    void OpenPage();

    std::unique_ptr<Font> _font;
    int _pageSize;
    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::unordered_map<char32_t, Glyph> _glyphs;
    glm::ivec2 _cursor{0};  // where the next glyph goes on the open shelf
    int _shelfHeight = 0;
    int _rasterised = 0;
};

}  // namespace platform
