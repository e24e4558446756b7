// WindmillMergedEvent: two windmills became one, of the level carried. Raised by
// LevelController.NoteMerge once the merge is counted; the tips and the "NEW WINDMILL!"
// moment listen.
// Depends on: engine/core/EventChannel.h.
#pragma once
#include <cstdint>

#include "engine/core/EventChannel.h"

namespace game {

class WindmillMergedEvent : public engine::EventChannel<std::int32_t> {
public:
    // The game's one channel of this kind, per thread as EventManager's are.
    static WindmillMergedEvent& Channel();
};

}  // namespace game
