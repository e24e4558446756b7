// Font: one TrueType face opened at one pixel size (the em square in pixels) through
// stb_truetype, and the bitmaps of its glyphs. The same code and the same font files serve
// the desktop and the browser. Bitmaps are white with the coverage in alpha, cropped to
// their ink, and placed relative to the pen on the baseline (y up). Metrics are whole
// pixels: ascent, descent and line skip rounded outwards, advances and kerning rounded.
#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace platform {

struct GlyphBitmap {
    glm::ivec2 size{0};              // 0 x 0 for a glyph with no ink (a space)
    glm::ivec2 offset{0};            // the bitmap's top-left corner from the pen: x right, y up
    int advance = 0;                 // pen movement in pixels
    std::vector<std::uint8_t> rgba;  // size.x * size.y * 4, rows top to bottom
};

class Font {
public:
    // Throws PlatformError naming the path when the file is missing, unreadable or not a font.
    Font(const std::filesystem::path& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _pixelSize; }
    int Ascent() const { return _ascent; }      // baseline to the top of the tallest glyphs
    int Descent() const { return _descent; }    // baseline to the bottom, negative
    int LineSkip() const { return _lineSkip; }  // baseline to baseline
    bool HasGlyph(char32_t code) const;
    int Kerning(char32_t previous, char32_t code) const;
    GlyphBitmap Render(char32_t code) const;
    const std::filesystem::path& Path() const { return _path; }

private:
    struct Face;  // stb_truetype's font info, kept out of this header

    std::filesystem::path _path;
    int _pixelSize;
    std::vector<unsigned char> _data;  // the file; stb_truetype reads it in place
    std::unique_ptr<Face> _face;
    float _scale = 0;
    int _ascent = 0;
    int _descent = 0;
    int _lineSkip = 0;
};

}  // namespace platform
