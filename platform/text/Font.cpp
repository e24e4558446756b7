/*
 * Opens a TrueType font at one pixel size and turns characters into trimmed RGBA bitmaps with
 * whole-pixel metrics. The constructor loads the file into memory, opens its first font and works
 * out one scale from font units to pixels, which kerning, advances and bitmaps all share. It
 * throws PlatformError when a step fails, so the const methods rely on an opened face.
 */
#include "platform/text/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/PlatformError.h"
#include "platform/text/FontFiles.h"

// stb_truetype's implementation lives in this file only, private to it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace platform {

struct Font::Face {
    // Points into the file's bytes instead of copying them, so the buffer in _data must outlive
    // it.
    stbtt_fontinfo info;
};

namespace {

std::vector<unsigned char> ReadFontFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a failed lookup gets the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(path, error))
        throw PlatformError(
            fmt::format("font '{}' not found (install fonts-dejavu-core, or set {} to a folder with "
                        "DejaVuSans.ttf and DejaVuSans-Bold.ttf)",
                        path.string(), FontFiles::DirectoryVariable));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw PlatformError(fmt::format("font '{}' could not be read", path.string()));
    return data;
}

// The bitmap's rows and columns that hold ink, as [left, right] x [top, bottom]; right < 0 for none.
struct InkBox {
    int left, right, top, bottom;
};

InkBox FindInk(const std::vector<unsigned char>& coverage, int width, int height) {
    // Starts inside out, so the first inked pixel sets all four sides and right stays -1 when
    // there is none.
    InkBox box{width, -1, height, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (coverage[static_cast<std::size_t>(y) * width + x] != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

}  // namespace

Font::Font(const std::filesystem::path& path, int pixelSize)
    : _path(path), _pixelSize(pixelSize), _data(ReadFontFile(path)), _face(std::make_unique<Face>()) {
    if (pixelSize <= 0)
        throw PlatformError(fmt::format("font '{}': size {} is not positive", path.string(), pixelSize));
    int offset = stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&_face->info, _data.data(), offset))
        throw PlatformError(fmt::format("font '{}' could not be opened: not a TrueType font", path.string()));
    // The size is that of the em square, not ascent to descent: 2048 units per em at 16 pixels
    // gives 1/128.
    _scale = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &lineGap);
    _ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * _scale));
    // Descent is negative below the baseline, so ceil moves it towards zero: -483 units at 1/128
    // is -3.77 and becomes -3.
    _descent = static_cast<int>(std::ceil(static_cast<float>(descent) * _scale));
    // Rounded once from the sum, without lineGap: (1901 + 483) / 128 = 18.6 gives 19, though the
    // rounded parts give 15 + 3.
    _lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * _scale));
}

Font::~Font() = default;

// Index 0 is the font's missing-glyph shape, which Render draws for an unknown code.
bool Font::HasGlyph(char32_t code) const { return stbtt_FindGlyphIndex(&_face->info, static_cast<int>(code)) != 0; }

int Font::Kerning(char32_t previous, char32_t code) const {
    int units = stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(previous), static_cast<int>(code));
    return static_cast<int>(std::lround(static_cast<float>(units) * _scale));
}

GlyphBitmap Font::Render(char32_t code) const {
    GlyphBitmap glyph;
    int glyphIndex = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(code));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<int>(std::lround(static_cast<float>(advance) * _scale));

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down from the baseline
    stbtt_GetGlyphBitmapBox(&_face->info, glyphIndex, _scale, _scale, &x0, &y0, &x1, &y1);
    int width = x1 - x0, height = y1 - y0;
    // A blank such as a space still returns its advance, with no pixels.
    if (width <= 0 || height <= 0) return glyph;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    stbtt_MakeGlyphBitmap(&_face->info, coverage.data(), width, height, width, _scale, _scale, glyphIndex);

    InkBox ink = FindInk(coverage, width, height);
    if (ink.right < 0) return glyph;
    glyph.size = {ink.right - ink.left + 1, ink.bottom - ink.top + 1};
    // Flips y to point up from the baseline: y0 = -12 with one empty row trimmed puts the top at
    // 11.
    glyph.offset = {x0 + ink.left, -(y0 + ink.top)};
    glyph.rgba.resize(static_cast<std::size_t>(glyph.size.x) * glyph.size.y * 4);
    for (int y = 0; y < glyph.size.y; ++y)
        for (int x = 0; x < glyph.size.x; ++x) {
            std::size_t to = (static_cast<std::size_t>(y) * glyph.size.x + x) * 4;
            // White throughout, with the coverage in alpha alone.
            glyph.rgba[to] = glyph.rgba[to + 1] = glyph.rgba[to + 2] = 255;
            // Rows are stepped by the untrimmed width, since coverage still has its blank margins.
            glyph.rgba[to + 3] = coverage[static_cast<std::size_t>(ink.top + y) * width + ink.left + x];
        }
    return glyph;
}

}  // namespace platform
