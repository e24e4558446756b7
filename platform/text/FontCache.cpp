/*
 * Opens a font and its atlas the first time a weight and pixel size are asked for, and returns the
 * same atlas afterwards.
 */
#include "platform/text/FontCache.h"

namespace platform {

FontCache::FontCache(FontFiles files) : _files(std::move(files)) {}

GlyphAtlas& FontCache::Atlas(FontWeight weight, int pixelSize) {
    auto& atlas = _atlases[{weight, pixelSize}];
    // A throw from Font leaves the new entry null, so the next call for this key tries again.
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(std::make_unique<Font>(_files.Path(weight), pixelSize));
    return *atlas;
}

}  // namespace platform
