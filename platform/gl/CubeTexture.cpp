/*
 * Uploads six faces from a strip image as one cube map, cutting each straight out of the strip,
 * and binds the result to a texture unit.
 */
#include "platform/gl/CubeTexture.h"

#include <cstddef>

#include "platform/gl/Gl.h"

namespace platform {

CubeTexture::CubeTexture(int faceSize, const std::uint8_t* strip) : _faceSize(faceSize) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A row of the strip spans all six faces, so GL steps 6 * faceSize pixels between rows: with
    // faces of 256 that is 1536 pixels, and face 2 starts 2048 bytes in.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 6 * faceSize);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, faceSize, faceSize, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, strip + static_cast<std::size_t>(face) * faceSize * 4);
    // Context-wide state: left set, it would skew later uploads that expect tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

CubeTexture::~CubeTexture() { glDeleteTextures(1, &_texture); }

void CubeTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_CUBE_MAP, _texture);
    // Later binds that name no unit then go to unit 0.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
