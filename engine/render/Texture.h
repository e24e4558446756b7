// Texture: a reference to an image in the content, by name and path. The front end loads
// the pixels; the engine only passes the reference around.
#pragma once
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Authored as {"$type": "Texture", "path": "textures/Grass.png"}.
class Texture : public Asset {
public:
    std::string name;
    std::string path;

    static void Describe(TypeBuilder<Texture>& type) {
        type.Base<Asset>().Asset().Field("name", &Texture::name).Field("path", &Texture::path).Required();
    }
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
