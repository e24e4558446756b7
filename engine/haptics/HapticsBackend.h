// HapticsBackend: what plays a pulse on this platform. It is asked for one thing only,
// one preset pulse of a kind: there is no plain-vibration fallback for devices without
// haptics and no game-controller rumble, so a backend that cannot play presets plays
// nothing.
#pragma once
#include "engine/haptics/HapticPreset.h"

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(const HapticPulse& pulse) = 0;
};

}  // namespace engine
