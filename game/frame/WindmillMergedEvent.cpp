/*
 * Hands each thread its own channel, created when first asked for.
 */
#include "game/frame/WindmillMergedEvent.h"

namespace game {

WindmillMergedEvent& WindmillMergedEvent::Channel() {
    static thread_local WindmillMergedEvent channel;
    return channel;
}

}  // namespace game
