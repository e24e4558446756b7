// Framebuffer: an off-screen render target of a given size (RGBA8 colour + 24-bit depth).
// Screenshots render here and read the pixels back before any swap, so they never depend
// on a visible window or on what the driver keeps after presenting.
#pragma once
#include <glm/vec2.hpp>

#include "platform/image/Image.h"

namespace platform {

class Framebuffer {
public:
    explicit Framebuffer(glm::ivec2 size);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Binds it for drawing and reading, with the viewport covering it.
    void Bind() const;
    static void BindDefault(glm::ivec2 drawableSize);

    glm::ivec2 Size() const { return _size; }
    unsigned int ColourTexture() const { return _colour; }

    // Its pixels, rows top to bottom. Binds it.
    Image Read() const;

private:
    glm::ivec2 _size;
    unsigned int _framebuffer = 0;
    unsigned int _colour = 0;
    unsigned int _depth = 0;
};

// The pixels of the currently bound read framebuffer, rows top to bottom (GL's rows start
// at the bottom, image files' at the top).
Image ReadPixels(glm::ivec2 size);

}  // namespace platform
