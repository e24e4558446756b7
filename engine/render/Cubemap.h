// Cubemap: a cube-map image of the content, as used for a custom reflection: six square
// faces side by side in one PNG (textures/CoastSky.png), in the order +X, -X, +Y, -Y, +Z,
// -Z, each face seen from the cube's centre the way OpenGL lays out cube-map faces. The
// image loads with the content (ImageFile); the front end uploads the faces.
#pragma once
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ImageFile.h"

namespace engine {

// Authored as {"$type": "Cubemap", "name": "CoastSky", "path": "textures/CoastSky.png"}.
class Cubemap : public Asset {
public:
    std::string name;
    ImageFileRef image;  // authored as "path"

    // The side of one face in pixels.
    int FaceSize() const { return image ? image->Height() : 0; }

    static void Describe(TypeBuilder<Cubemap>& type);
};

using CubemapRef = std::shared_ptr<const Cubemap>;

}  // namespace engine
