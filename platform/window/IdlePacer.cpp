/*
 * Caps the frame rate while idle: at idle rate 10, both 60 and 0 give 10, and 5 stays 5.
 */
#include "platform/window/IdlePacer.h"

#include <algorithm>

namespace platform {

int IdlePacer::FrameRate(double now, int activeRate) const {
    if (!Idle(now)) return activeRate;
    return activeRate > 0 ? std::min(activeRate, _idleRate) : _idleRate;
}

}  // namespace platform
