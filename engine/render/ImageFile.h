// ImageFile: a PNG image of the content folder (textures/CoastSky.png), decoded once when
// the content loads into 8-bit RGBA pixels, rows from the top. The asset database reads it
// as an asset of its own; assets that show an image (Cubemap) refer to it by its path.
// Depends on: stb_image (libstb-dev) for decoding.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/content/Asset.h"

namespace engine {

class ImageFile final : public Asset {
public:
    ImageFile() = default;
    // `rgba` holds width * height pixels; throws std::invalid_argument when it does not.
    ImageFile(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes PNG bytes; throws std::runtime_error when they do not decode.
    static std::shared_ptr<ImageFile> DecodePng(std::string_view bytes);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _rgba;
};

using ImageFileRef = std::shared_ptr<const ImageFile>;

}  // namespace engine
