// Texture: an RGBA8 2D texture sampled at the nearest texel, clamped at the edges: the
// UI's glyph pages, drawn texel for texel.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

namespace platform {

class Texture {
public:
    // Pixels may be null (contents undefined until Update).
    Texture(glm::ivec2 size, const std::uint8_t* rgba = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a rectangle. `source` points at the rectangle's first pixel; a source row is
    // `rowLength` pixels long (the width of the image the rectangle is cut from).
    void Update(glm::ivec2 origin, glm::ivec2 size, const std::uint8_t* source, int rowLength);

    void Bind(int unit = 0) const;
    glm::ivec2 Size() const { return _size; }
    unsigned int Id() const { return _texture; }

private:
    glm::ivec2 _size;
    unsigned int _texture = 0;
};

}  // namespace platform
