// MaterialPropertyBlock: property values that override a material on one renderer only,
// for one material slot or for the whole renderer. A block is a value: a renderer keeps
// its own copy, so filling one block and handing it to two renderers never links them.
#pragma once
#include "engine/render/MaterialProperties.h"

namespace engine {

class MaterialPropertyBlock final : public MaterialProperties {};

}  // namespace engine
