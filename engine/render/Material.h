// Material: a shader by name and its authored property values. Materials are shared,
// read-only assets: renderers refer to them, and a value for one renderer goes into that
// renderer's property block instead (see Renderer), so no other renderer changes with it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

// An asset, so authored fields can name a material file (AssetRef<Material>).
class Material : public Asset {
public:
    std::string name;
    std::string shader = "Standard";
    MaterialProperties properties;

    // The id of a shader property name; computed once per name by its users.
    static int PropertyToID(std::string_view propertyName);

    static void Describe();
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
