// Framebuffer: an off-screen render target of a given size (RGBA8 colour + 24-bit depth).
// Screenshots render here and read the pixels back before any swap, so they never depend
// on a visible window or on what the driver keeps after presenting. With more than one
// sample it is multisampled (colour in a renderbuffer, no texture): draw into it, then
// ResolveInto a single-sampled target.
#pragma once
#include <glm/vec2.hpp>

#include "platform/image/Image.h"

namespace platform {

class Framebuffer {
public:
    explicit Framebuffer(glm::ivec2 size, int samples = 1);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Binds it for drawing and reading, with the viewport covering it.
    void Bind() const;
    static void BindDefault(glm::ivec2 drawableSize);

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    unsigned int Id() const { return _framebuffer; }
    unsigned int ColourTexture() const { return _samples > 1 ? 0 : _colour; }

    // Copies the colour into framebuffer `target` (0: the window) of `targetSize`; a
    // multisampled buffer averages its samples (sizes must then match).
    void ResolveInto(unsigned int target, glm::ivec2 targetSize) const;

    // The most samples a multisampled buffer may have here (1: none).
    static int MaxSamples();

    // Its pixels, rows top to bottom. Binds it.
    Image Read() const;

private:
    void DeleteObjects();

    glm::ivec2 _size;
    int _samples = 1;
    unsigned int _framebuffer = 0;
    unsigned int _colour = 0;
    unsigned int _depth = 0;
};

// The pixels of the currently bound read framebuffer, rows top to bottom (GL's rows start
// at the bottom, image files' at the top).
Image ReadPixels(glm::ivec2 size);

}  // namespace platform
