/*
 * Tells the type registry only that controllers derive from ListeningBehaviour.
 */
#include "game/frame/BaseController.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void BaseController::Describe(engine::TypeBuilder<BaseController>& type) { type.Base<ListeningBehaviour>(); }

}  // namespace game
