#include "game/frame/ListeningBehaviour.h"

#include "engine/core/TypeRegistry.h"

void ListeningBehaviour::Describe() { engine::TypeBuilder<ListeningBehaviour>("ListeningBehaviour").Base<engine::Behaviour>(); }
