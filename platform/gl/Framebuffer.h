// Framebuffer: an off-screen render target of a given size (8-bit RGBA colour, and 24-bit
// depth unless it is to hold colour only). Screenshots render here and read the pixels back
// before any swap, so they never depend on a visible window or on what the driver keeps
// after presenting. With more than one sample it is multisampled (colour in a renderbuffer,
// no texture): draw into it, then ResolveInto a single-sampled target.
//
// On desktop GL a single-sampled colour texture is stored in BGRA order, the order of a
// window's own buffer: llvmpipe copies and scales between such textures (and into a target
// with no depth buffer) by its 8-bit fast path instead of running a shader per pixel.
#pragma once
#include <glm/vec2.hpp>

#include "platform/image/Image.h"

namespace platform {

class Framebuffer {
public:
    enum class Attachments { ColourAndDepth, Colour };

    explicit Framebuffer(glm::ivec2 size, int samples = 1, Attachments attachments = Attachments::ColourAndDepth);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Binds it for drawing and reading, with the viewport covering it.
    void Bind() const;
    static void BindDefault(glm::ivec2 drawableSize);
    // Whether the framebuffer bound for drawing now (an off-screen one or the window's) has
    // a depth buffer.
    static bool BoundHasDepth();

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    bool HasDepth() const { return _depth != 0; }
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
