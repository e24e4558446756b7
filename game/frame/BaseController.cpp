#include "game/frame/BaseController.h"

#include "engine/core/TypeRegistry.h"

void BaseController::Describe(engine::TypeBuilder<BaseController>& type) {
    type.Base<ListeningBehaviour>();
}
