#include "game/frame/ListeningBehaviour.h"

#include "engine/core/TypeRegistry.h"

void ListeningBehaviour::Describe(engine::TypeBuilder<ListeningBehaviour>& type) {
    type.Base<engine::Behaviour>();
}
