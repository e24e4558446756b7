/*
 * Turns UTF-8 text into textured triangles, one vertex batch per atlas page used. Text is decoded
 * and split into lines, each line's width is summed from advances and kerning, and Build then
 * walks a pen along it to place quads. Measure and Build share the splitting and the width sum, so
 * a measured block matches the one built. Wrap calls Measure on growing lines to choose its
 * breaks. Any of the three can rasterise glyphs, and the batches point at pages owned by the font
 * cache's atlases, so the cache must outlive the geometry.
 */
#include "platform/text/GlyphQuadBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

std::vector<std::u32string> SplitLines(std::string_view utf8) {
    // Starts with one line, so empty text still has the height of one line, and a trailing '\n'
    // adds an empty line.
    std::vector<std::u32string> lines(1);
    for (char32_t code : DecodeUtf8(utf8)) {
        if (code == U'\n')
            lines.emplace_back();
        else if (code >= 0x20 && code != 0x7F)  // other control characters have no look
            lines.back().push_back(code);
    }
    return lines;
}

// Must add up kerning and advances just as the pen in Build does, or centred and right-aligned
// lines would sit off their anchor. Kerning uses the characters asked for, not their substitutes.
int LineWidth(GlyphAtlas& atlas, const std::u32string& line) {
    int width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) width += atlas.GetFont().Kerning(line[i - 1], line[i]);
        width += atlas.Find(line[i]).advance;
    }
    return width;
}

// A linear search is enough because a text touches few pages. The returned reference holds until
// the next new batch, which may move the vector's elements.
std::vector<UiVertex>& BatchFor(TextGeometry& geometry, const AtlasPage* page) {
    for (auto& batch : geometry.batches)
        if (batch.page == page) return batch.vertices;
    geometry.batches.push_back({page, {}});
    return geometry.batches.back().vertices;
}

// Positions count y upwards but texture rows run downwards, so the bottom corners take the larger
// v. Both triangles run counter-clockwise with y up.
void AddQuad(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
             glm::vec4 colour) {
    UiVertex bottomLeft{min, {uvTopLeft.x, uvBottomRight.y}, colour};
    UiVertex bottomRight{{max.x, min.y}, uvBottomRight, colour};
    UiVertex topRight{max, {uvBottomRight.x, uvTopLeft.y}, colour};
    UiVertex topLeft{{min.x, max.y}, uvTopLeft, colour};
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

}  // namespace

std::size_t TextGeometry::QuadCount() const {
    std::size_t vertices = 0;
    for (auto& batch : batches) vertices += batch.vertices.size();
    return vertices / 6;
}

// Fills each line greedily: a word joins the line if the result still fits, else it starts the
// next one. With room for five equal-width characters, "aa bb cc" becomes "aa bb" and "cc".
std::string GlyphQuadBuilder::Wrap(std::string_view utf8, const TextStyle& style, float width) {
    std::string out;
    std::size_t start = 0;
    // The test is <= so that text ending in '\n' gets a last, empty pass and keeps that break.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            // Clamped to the line's end, so a missing space or one in a later line ends the word
            // there.
            const std::size_t space = std::min(utf8.find(' ', at), end);
            const std::string_view word = utf8.substr(at, space - at);
            const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // Measures the whole candidate line, so the space and the kerning around it count. An
            // empty line takes its word whatever the width, which keeps the loop from emitting
            // blank lines for long words.
            if (!line.empty() && Measure(longer, style).x > width) {
                out += line + "\n";
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        out += line;
        if (end == utf8.size()) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

glm::vec2 GlyphQuadBuilder::Measure(std::string_view utf8, const TextStyle& style) {
    GlyphAtlas& atlas = _fonts.Atlas(style.weight, style.size);
    auto lines = SplitLines(utf8);
    int width = 0;
    for (auto& line : lines) width = std::max(width, LineWidth(atlas, line));
    return {static_cast<float>(width), static_cast<float>(atlas.GetFont().LineSkip() * static_cast<int>(lines.size()))};
}

TextGeometry GlyphQuadBuilder::Build(std::string_view utf8, glm::vec2 anchor, const TextStyle& style) {
    GlyphAtlas& atlas = _fonts.Atlas(style.weight, style.size);
    const Font& font = atlas.GetFont();
    auto lines = SplitLines(utf8);
    float height = static_cast<float>(font.LineSkip() * static_cast<int>(lines.size()));
    float top = anchor.y;
    // Here top becomes the block's upper edge. For a 60 px block anchored at y 100, Middle gives
    // 130 and Bottom gives 160.
    if (style.verticalAlign == VerticalAlign::Middle) top += height * 0.5f;
    if (style.verticalAlign == VerticalAlign::Bottom) top += height;
    top = std::round(top);

    TextGeometry geometry;
    // The bounds start as a zero-width strip at the anchor and widen with each line.
    geometry.min = {anchor.x, top - height};
    geometry.max = {anchor.x, top};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        float width = static_cast<float>(LineWidth(atlas, line));
        float left = anchor.x;
        if (style.align == TextAlign::Centre) left -= width * 0.5f;
        if (style.align == TextAlign::Right) left -= width;
        // Centring an odd width lands on a half pixel: a 25 px line at x 100 starts at 87.5,
        // rounded to 88.
        left = std::round(left);
        geometry.min.x = std::min(geometry.min.x, left);
        geometry.max.x = std::max(geometry.max.x, left + width);

        // With top 130, ascent 20 and line skip 30, the first baseline is at 110 and the second at
        // 80.
        float baseline = top - static_cast<float>(font.Ascent() + font.LineSkip() * static_cast<int>(l));
        float pen = left;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += static_cast<float>(font.Kerning(line[i - 1], line[i]));
            // Find has to run before Pages is indexed, because it may open the page this glyph
            // lands on.
            const Glyph& glyph = atlas.Find(line[i]);
            // A glyph without ink adds no quad but still moves the pen below.
            if (glyph.page >= 0) {
                const AtlasPage* page = atlas.Pages()[static_cast<std::size_t>(glyph.page)].get();
                float texel = 1.0f / static_cast<float>(page->size);
                glm::vec2 topLeft{pen + static_cast<float>(glyph.offset.x),
                                  baseline + static_cast<float>(glyph.offset.y)};
                glm::vec2 size = glyph.size;
                AddQuad(BatchFor(geometry, page), {topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y},
                        glm::vec2(glyph.origin) * texel, glm::vec2(glyph.origin + glyph.size) * texel, style.colour);
            }
            pen += static_cast<float>(glyph.advance);
        }
    }
    return geometry;
}

}  // namespace platform
