// Writes an Image as a PNG file through stb_image_write (Debian's libstb carries the
// implementation, so it is not compiled in here).
#pragma once
#include <filesystem>

#include "platform/image/Image.h"

namespace platform {

// Throws PlatformError naming the path when the file cannot be written.
void WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace platform
