/*
 * Checks that an image's buffer matches its stated size, then hands its rows to stb_image_write;
 * either failure becomes a PlatformError.
 */
#include "platform/image/PngWriter.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include "platform/PlatformError.h"

namespace platform {

void WritePng(const std::filesystem::path& path, const Image& image) {
    // Offset(0, height) is the byte count of all the rows: a 2x3 image needs (3 * 2 + 0) * 4 = 24.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != image.Offset(0, image.height))
        throw PlatformError(
            fmt::format("PNG '{}': the image is empty or malformed ({}x{})", path.string(), image.width, image.height));
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw PlatformError(fmt::format("PNG '{}' could not be written", path.string()));
}

}  // namespace platform
