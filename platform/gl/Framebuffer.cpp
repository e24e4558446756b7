/*
 * Builds off-screen render targets, copies their colour into other framebuffers and reads pixels
 * back. The sample count decides what kind of object _colour names, a renderbuffer above one
 * sample and a texture otherwise, and creation and DeleteObjects branch on it alike. The
 * constructor ends with framebuffer 0 bound, so Bind has to come before drawing, and ResolveInto
 * or Read after it. These calls change the context's current framebuffer and do not put the
 * earlier one back.
 */
#include "platform/gl/Framebuffer.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "platform/PlatformError.h"
#include "platform/gl/Gl.h"

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
// An ES context's version string starts with "OpenGL ES", a desktop one's with the number. A null
// string counts as desktop.
bool EsContext() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES");
}
#endif

// Desktop GL lets the client's BGRA order pick the storage of an unsized RGBA texture (Mesa
// keeps a sized GL_RGBA8 in RGBA order whatever the data); ES has no BGRA upload.
void AllocateColourTexture(glm::ivec2 size) {
#ifndef __EMSCRIPTEN__
    if (!EsContext()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        return;
    }
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

}  // namespace

Framebuffer::Framebuffer(glm::ivec2 size, int samples, Attachments attachments)
    : _size(size), _samples(std::max(1, samples)) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Size and sample count are checked before any GL object exists: a throwing constructor runs
    // no destructor, so nothing would delete it.
    if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize)
        throw PlatformError(
            fmt::format("off-screen buffer of {}x{}: each side must be 1 to {}", size.x, size.y, maxSize));

    if (_samples > MaxSamples())
        throw PlatformError(
            fmt::format("off-screen buffer of {} samples: the driver gives at most {}", _samples, MaxSamples()));

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (_samples > 1) {
        glGenRenderbuffers(1, &_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, _colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    } else {
        glGenTextures(1, &_colour);
        glBindTexture(GL_TEXTURE_2D, _colour);
        AllocateColourTexture(size);
        // The texture has level 0 only; GL's default minifying filter wants mipmaps and would
        // leave it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    }
    if (attachments == Attachments::ColourAndDepth) {
        // Float depth: llvmpipe tests and stores the interpolated depth as it is, where a 24-bit
        // buffer has every pixel's depth scaled and converted first (1 to 2 % of a frame).
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        if (_samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT32F, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when the constructor throws, so the objects are deleted
        // here.
        DeleteObjects();
        throw PlatformError(fmt::format("off-screen buffer of {}x{} is incomplete (status 0x{:x})", size.x, size.y,
                                        static_cast<unsigned>(status)));
    }
}

Framebuffer::~Framebuffer() { DeleteObjects(); }

// GL ignores names that are still 0, so a colour-only buffer needs no test for _depth. _samples
// must keep its constructed value, as it tells which kind of name _colour is.
void Framebuffer::DeleteObjects() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_depth);
    if (_samples > 1)
        glDeleteRenderbuffers(1, &_colour);
    else
        glDeleteTextures(1, &_colour);
}

int Framebuffer::MaxSamples() {
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return std::max(1, static_cast<int>(samples));
}

void Framebuffer::ResolveInto(unsigned int target, glm::ivec2 targetSize) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Equal sizes need no filtering, and a multisampled copy must keep its size; only a scaled
    // copy of a single-sampled buffer, say 1280x720 into 1920x1080, blends neighbouring pixels.
    GLenum filter = _samples > 1 || targetSize == _size ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, targetSize.x, targetSize.y, GL_COLOR_BUFFER_BIT, filter);
    // Binds the target for both reading and drawing; the viewport stays as it was, so a caller
    // that draws next sets its own.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void Framebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size.x, _size.y);
}

void Framebuffer::BindDefault(glm::ivec2 drawableSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
}

bool Framebuffer::BoundHasDepth() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    GLint type = GL_NONE;
    // The window's depth buffer is asked for as GL_DEPTH, an off-screen one as
    // GL_DEPTH_ATTACHMENT; GL rejects either name for the other kind.
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, bound == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

Image Framebuffer::Read() const {
    // Needs a single-sampled buffer, as GL does not read pixels from a multisampled one; resolve
    // that into another first.
    Bind();
    return ReadPixels(_size);
}

Image ReadPixels(glm::ivec2 size) {
    Image image(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Flip rows: GL's origin is the bottom left.
    std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // The two rows walk towards each other: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2
    // stays. A height of 1 swaps nothing.
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return image;
}

}  // namespace platform
