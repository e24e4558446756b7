// CubeTexture: an RGBA8 cube map with linear filtering, made from six square faces side
// by side in one image (+X, -X, +Y, -Y, +Z, -Z, rows from the top as image files keep them,
// which is the row order a cube map's faces take).
#pragma once
#include <cstdint>

namespace platform {

class CubeTexture {
public:
    // `strip` holds 6 * faceSize by faceSize RGBA pixels.
    CubeTexture(int faceSize, const std::uint8_t* strip);
    ~CubeTexture();
    CubeTexture(const CubeTexture&) = delete;
    CubeTexture& operator=(const CubeTexture&) = delete;

    void Bind(int unit) const;
    int FaceSize() const { return _faceSize; }

private:
    int _faceSize;
    unsigned int _texture = 0;
};

}  // namespace platform
