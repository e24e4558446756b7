// Texture: a reference to an image in the content, by name and path. The front end loads
// the pixels; the engine only passes the reference around.
#pragma once
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Texture {
public:
    std::string name;
    std::string path;

    static void Describe() { TypeBuilder<Texture>("Texture"); }
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
