// Cubemap: a reference to a cube-map image (six faces) in the content, by name and path,
// as used for a custom reflection. The front end loads the pixels.
#pragma once
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Cubemap {
public:
    std::string name;
    std::string path;

    static void Describe() { TypeBuilder<Cubemap>("Cubemap"); }
};

using CubemapRef = std::shared_ptr<const Cubemap>;

}  // namespace engine
