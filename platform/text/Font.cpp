#include "platform/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/PlatformError.h"
#include "platform/text/FontFiles.h"

namespace platform {
namespace {

// SDL_ttf counts its initialisations, so every font holds one.
void StartTtf() {
    if (TTF_Init() != 0) throw PlatformError(fmt::format("SDL_ttf could not start: {}", TTF_GetError()));
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Font::Font(const std::filesystem::path& path, int pixelSize) : _path(path), _pixelSize(pixelSize) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw PlatformError(fmt::format("font '{}' not found (install fonts-dejavu-core, or set {} to a folder with "
                                        "DejaVuSans.ttf and DejaVuSans-Bold.ttf)",
                                        path.string(), FontFiles::DirectoryVariable));
    if (pixelSize <= 0) throw PlatformError(fmt::format("font '{}': size {} is not positive", path.string(), pixelSize));
    StartTtf();
    _font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!_font) {
        std::string why = TTF_GetError();
        TTF_Quit();
        throw PlatformError(fmt::format("font '{}' could not be opened: {}", path.string(), why));
    }
    TTF_SetFontKerning(_font, 1);
    TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
}

Font::~Font() {
    TTF_CloseFont(_font);
    TTF_Quit();
}

int Font::Ascent() const { return TTF_FontAscent(_font); }
int Font::Descent() const { return TTF_FontDescent(_font); }
int Font::LineSkip() const { return TTF_FontLineSkip(_font); }
bool Font::HasGlyph(char32_t code) const { return TTF_GlyphIsProvided32(_font, code) != 0; }

int Font::Kerning(char32_t previous, char32_t code) const {
    return TTF_GetFontKerningSizeGlyphs32(_font, previous, code);
}

GlyphBitmap Font::Render(char32_t code) const {
    GlyphBitmap glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(_font, code, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
        throw PlatformError(
            fmt::format("font '{}': no metrics for U+{:04X}: {}", _path.string(), static_cast<unsigned>(code), TTF_GetError()));
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(_font, code, SDL_Color{255, 255, 255, 255}));
    if (!rendered) return glyph;  // nothing to draw (a space renders no surface on some versions)
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw PlatformError(fmt::format("font '{}': glyph conversion failed: {}", _path.string(), SDL_GetError()));

    // The rendered cell is the line's full height with the baseline at Ascent() from the top,
    // and starts at the pen or at the glyph's left overhang. Crop it to the ink.
    auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    auto alpha = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * rgba->pitch + x * 4 + 3]; };
    int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return glyph;

    glyph.size = {right - left + 1, bottom - top + 1};
    glyph.offset = {std::min(0, minX) + left, Ascent() - top};
    glyph.rgba.resize(static_cast<std::size_t>(glyph.size.x) * glyph.size.y * 4);
    for (int y = 0; y < glyph.size.y; ++y)
        for (int x = 0; x < glyph.size.x; ++x) {
            std::size_t to = (static_cast<std::size_t>(y) * glyph.size.x + x) * 4;
            glyph.rgba[to] = glyph.rgba[to + 1] = glyph.rgba[to + 2] = 255;
            glyph.rgba[to + 3] = alpha(left + x, top + y);
        }
    return glyph;
}

}  // namespace platform
