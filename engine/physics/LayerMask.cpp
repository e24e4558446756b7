/*
 * Registers the mask as a record whose one field holds the raw bits.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void LayerMask::Describe(TypeBuilder<LayerMask>& type) { type.Record().Field("value", &LayerMask::value); }

}  // namespace engine
