// PngBytes: the bytes of a PNG file made in memory, for content fixtures that need an image
// (a cube map's faces). Each pixel's colour comes from `colour(x, y)`, rows from the top.
#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace testing_support {

inline std::string PngBytes(int width, int height, const std::function<glm::u8vec4(int x, int y)>& colour) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::u8vec4 c = colour(x, y);
            rgba.insert(rgba.end(), {c.x, c.y, c.z, c.w});
        }
    std::string bytes;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

// A cube map of one colour: six square faces of `face` pixels side by side.
inline std::string PlainCubemapPng(int face, glm::u8vec4 colour) {
    return PngBytes(6 * face, face, [colour](int, int) { return colour; });
}

}  // namespace testing_support
