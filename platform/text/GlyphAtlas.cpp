/*
 * Turns character codes into glyph records, drawing each one's pixels into a CPU page the first
 * time it is needed. A lookup goes to the map first; a miss picks a substitute or renders the
 * glyph, then packs it at a cursor shared by all placements. That cursor and the shelf height
 * describe the last page alone, so opening a page resets both. Pages are held by pointer, so their
 * addresses stay put while the list grows.
 */
#include "platform/text/GlyphAtlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/PlatformError.h"

namespace platform {
namespace {

constexpr int Padding = 1;  // transparent pixels around each glyph so filtering never bleeds

// One counter serves all atlases, so pages of different fonts get different ids too.
std::uint64_t NextPageId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Room for a few hundred glyphs on one page.
int PageSizeFor(int pixelSize) {
    // Doubles until about twelve glyph heights fit along a side: 24 px needs 288, so the page is
    // 512. Sizes from 171 px up get the 4096 cap.
    int size = 256;
    while (size < pixelSize * 12 && size < 4096) size *= 2;
    return size;
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::unique_ptr<Font> font)
    : _font(std::move(font)), _pageSize(PageSizeFor(_font->PixelSize())) {}

char32_t GlyphAtlas::Substitute(char32_t code) const {
    if (_font->HasGlyph(code)) return code;
    return _font->HasGlyph(0xFFFD) ? 0xFFFD : U'?';
}

const Glyph& GlyphAtlas::Find(char32_t code) {
    auto found = _glyphs.find(code);
    if (found != _glyphs.end()) return found->second;
    char32_t shown = Substitute(code);
    if (shown != code) {
        // The recursion goes one step deep, because a substitute maps to itself, even a '?' the
        // font lacks. The reference stays valid through the emplace, since unordered_map does not
        // move its elements.
        const Glyph& substitute = Find(shown);
        return _glyphs.emplace(code, substitute).first->second;
    }
    GlyphBitmap bitmap = _font->Render(code);
    // Counts here alone, so characters that share a substitute add nothing beyond its single
    // rendering.
    ++_rasterised;
    Glyph glyph = Place(bitmap);
    glyph.offset = bitmap.offset;
    glyph.advance = bitmap.advance;
    return _glyphs.emplace(code, glyph).first->second;
}

Glyph GlyphAtlas::Place(const GlyphBitmap& bitmap) {
    Glyph glyph;
    // No ink means no cell: page stays -1, while Find still fills in the advance.
    if (bitmap.size.x == 0 || bitmap.size.y == 0) return glyph;
    glm::ivec2 cell = bitmap.size + 2 * Padding;
    // Checked before the cursor is touched, since a cell larger than an empty page would fit on no
    // later page either.
    if (cell.x > _pageSize || cell.y > _pageSize)
        throw PlatformError(fmt::format("font '{}' at {} px: a glyph of {}x{} does not fit a {} px atlas page",
                                        _font->Path().string(), _font->PixelSize(), bitmap.size.x, bitmap.size.y,
                                        _pageSize));
    if (_pages.empty()) OpenPage();
    // The shelf test comes before the page test, because moving down a shelf changes the y that
    // the page test uses. A new shelf starts below the tallest cell of the last one.
    if (_cursor.x + cell.x > _pageSize) {  // next shelf
        _cursor = {0, _cursor.y + _shelfHeight};
        _shelfHeight = 0;
    }
    if (_cursor.y + cell.y > _pageSize) OpenPage();

    AtlasPage& page = *_pages.back();
    glyph.page = static_cast<int>(_pages.size() - 1);
    // The origin skips the padding: a 10 x 12 glyph takes a 12 x 14 cell, and at cursor (0, 0) its
    // ink starts at (1, 1).
    glyph.origin = _cursor + Padding;
    glyph.size = bitmap.size;
    std::size_t row = static_cast<std::size_t>(bitmap.size.x) * 4;
    for (int y = 0; y < bitmap.size.y; ++y)
        std::memcpy(&page.rgba[(static_cast<std::size_t>(glyph.origin.y + y) * page.size + glyph.origin.x) * 4],
                    &bitmap.rgba[y * row], row);
    ++page.version;
    _cursor.x += cell.x;
    _shelfHeight = std::max(_shelfHeight, cell.y);
    return glyph;
}

void GlyphAtlas::OpenPage() {
    auto page = std::make_unique<AtlasPage>();
    page->id = NextPageId();
    page->size = _pageSize;
    // White with no coverage, so filtering at glyph edges blends towards white, not black.
    page->rgba.assign(static_cast<std::size_t>(_pageSize) * _pageSize * 4, 255);
    for (std::size_t i = 3; i < page->rgba.size(); i += 4) page->rgba[i] = 0;
    page->version = 1;
    _pages.push_back(std::move(page));
    _cursor = {0, 0};
    _shelfHeight = 0;
}

}  // namespace platform
