#include "engine/render/Material.h"

#include "engine/core/NameHash.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

int Material::PropertyToID(std::string_view propertyName) { return HashName(propertyName); }

void Material::Describe() { TypeBuilder<Material>("Material").Base<Asset>().Asset(); }

}  // namespace engine
