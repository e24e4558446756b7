// Cubemap: a reference to a cube-map image (six faces) in the content, by name and path,
// as used for a custom reflection. The front end loads the pixels.
#pragma once
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Authored as {"$type": "Cubemap", "path": "textures/Sky.png"}.
class Cubemap : public Asset {
public:
    std::string name;
    std::string path;

    static void Describe(TypeBuilder<Cubemap>& type) {
        type.Base<Asset>().Asset().Field("name", &Cubemap::name).Field("path", &Cubemap::path).Required();
    }
};

using CubemapRef = std::shared_ptr<const Cubemap>;

}  // namespace engine
