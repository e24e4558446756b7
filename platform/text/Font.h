// Font: one TrueType face opened at one pixel size through SDL2_ttf, and the bitmaps of
// its glyphs. Bitmaps are white with the coverage in alpha, cropped to their ink, and placed
// relative to the pen on the baseline (y up).
#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

struct _TTF_Font;

namespace platform {

struct GlyphBitmap {
    glm::ivec2 size{0};    // 0 x 0 for a glyph with no ink (a space)
    glm::ivec2 offset{0};  // the bitmap's top-left corner from the pen: x right, y up
    int advance = 0;       // pen movement in pixels
    std::vector<std::uint8_t> rgba;  // size.x * size.y * 4, rows top to bottom
};

class Font {
public:
    // Throws PlatformError naming the path when the file is missing or unreadable.
    Font(const std::filesystem::path& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _pixelSize; }
    int Ascent() const;     // baseline to the top of the tallest glyphs
    int Descent() const;    // baseline to the bottom, negative
    int LineSkip() const;   // baseline to baseline
    bool HasGlyph(char32_t code) const;
    int Kerning(char32_t previous, char32_t code) const;
    GlyphBitmap Render(char32_t code) const;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    int _pixelSize;
    _TTF_Font* _font = nullptr;
};

}  // namespace platform
