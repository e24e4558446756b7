#include "game/frame/ListeningBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace game {

// Names only the engine base; the listener list is not a registered field.
void ListeningBehaviour::Describe(engine::TypeBuilder<ListeningBehaviour>& type) { type.Base<engine::Behaviour>(); }

}  // namespace game
