// GlyphQuadBuilder: lays a UTF-8 string out in a font's glyph atlas and returns its quads,
// in pixels with y up, ready for the UI renderer. Lines break at '\n'; each line is aligned
// left, centred or right on the anchor's x, and the block of lines sits below, around or
// above the anchor's y. Pens and baselines are snapped to whole pixels so glyphs map one
// texel to one pixel. Other control characters (tab, carriage return) are left out.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/UiVertex.h"
#include "platform/text/FontCache.h"

namespace platform {

enum class TextAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };  // where the anchor is on the block

struct TextStyle {
    int size = 24;  // pixels
    FontWeight weight = FontWeight::Regular;
    glm::vec4 colour{1};
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

struct TextGeometry {
    struct Batch {
        const AtlasPage* page;
        std::vector<UiVertex> vertices;  // six per glyph
    };
    std::vector<Batch> batches;
    glm::vec2 min{0};  // the block of line boxes (not the ink)
    glm::vec2 max{0};

    std::size_t QuadCount() const;
};

class GlyphQuadBuilder {
public:
    explicit GlyphQuadBuilder(FontCache& fonts) : _fonts(fonts) {}

    TextGeometry Build(std::string_view utf8, glm::vec2 anchor, const TextStyle& style);
    // Width and height of the block of lines.
    glm::vec2 Measure(std::string_view utf8, const TextStyle& style);
    // The text with its spaces turned into line breaks where a line would be wider than
    // `width`; a word wider than that keeps a line of its own, and breaks already there stay.
    std::string Wrap(std::string_view utf8, const TextStyle& style, float width);

private:
    FontCache& _fonts;
};

}  // namespace platform
