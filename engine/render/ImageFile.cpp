/*
 * Decodes PNG bytes through stb_image into an image that owns its pixels. DecodePng copies the
 * decoder's buffer into a vector and frees it, then builds the object through the constructor,
 * which refuses pixels that do not match the size.
 */
#include "engine/render/ImageFile.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION  // the browser build compiles it in here, from the header
#define STBI_ONLY_PNG
#endif  // (the desktop links Debian's libstb)
#include <stb_image.h>

namespace engine {

ImageFile::ImageFile(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    // Casting first makes the product a size_t and not an int; 2 by 3 needs 24 bytes.
    if (width <= 0 || height <= 0 || _rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument(
            fmt::format("an image of {}x{} needs {} RGBA pixels", width, height, _rgba.size() / 4));
}

std::shared_ptr<ImageFile> ImageFile::DecodePng(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error("too large to decode");
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the PNG holds, which the copy below relies on; `channels`
    // receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) throw std::runtime_error(fmt::format("not a PNG image ({})", stbi_failure_reason()));
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_shared<ImageFile>(width, height, std::move(rgba));
}

}  // namespace engine
