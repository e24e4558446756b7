// DesktopHapticsBackend: a desktop has nothing to pulse, so a pulse becomes an info line
// in the log ("haptic: MediumImpact") and a call of the cue callback, through which the
// front end shows a brief on-screen flash.
#pragma once
#include <functional>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class DesktopHapticsBackend final : public HapticsBackend {
public:
    using Cue = std::function<void(const HapticPulse&)>;

    explicit DesktopHapticsBackend(Cue cue = {}) : _cue(std::move(cue)) {}
    void Play(const HapticPulse& pulse) override;

private:
    Cue _cue;
};

}  // namespace engine
