// Image: 8-bit RGBA pixels, rows top to bottom (as image files store them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::size_t Offset(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * 4; }
    glm::u8vec4 At(int x, int y) const {
        std::size_t i = Offset(x, y);
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace platform
