#include "game/frame/WindmillMergedEvent.h"

WindmillMergedEvent& WindmillMergedEvent::Channel() {
    static thread_local WindmillMergedEvent channel;
    return channel;
}
