// FontCache: one glyph atlas per weight and pixel size, opened on first use.
#pragma once
#include <map>
#include <memory>
#include <utility>

#include "platform/text/FontFiles.h"
#include "platform/text/GlyphAtlas.h"

namespace platform {

class FontCache {
public:
    explicit FontCache(FontFiles files = FontFiles::Default());

    GlyphAtlas& Atlas(FontWeight weight, int pixelSize);
    const FontFiles& Files() const { return _files; }

private:
    FontFiles _files;
    std::map<std::pair<FontWeight, int>, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace platform
