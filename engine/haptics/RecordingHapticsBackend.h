// RecordingHapticsBackend: keeps every pulse it is asked for, for tests and scripted runs.
#pragma once
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(const HapticPulse& pulse) override { _pulses.push_back(pulse); }
    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    void Clear() { _pulses.clear(); }

private:
    std::vector<HapticPulse> _pulses;
};

}  // namespace engine
