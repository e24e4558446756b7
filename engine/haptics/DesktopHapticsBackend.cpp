/*
 * Logs each pulse by its preset's name, then passes the whole pulse to the cue, which may be
 * empty.
 */
#include "engine/haptics/DesktopHapticsBackend.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void DesktopHapticsBackend::Play(const HapticPulse& pulse) {
    Log::Info("haptic: " + std::string(ToString(pulse.preset)));
    if (_cue) _cue(pulse);
}

}  // namespace engine
