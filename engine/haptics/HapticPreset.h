// HapticPreset: the kinds of short preset pulse a haptics backend can play.
#pragma once
#include <string_view>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

std::string_view ToString(HapticPreset preset);

// One pulse as it was asked for: its kind and when (game clock and real time, seconds).
struct HapticPulse {
    HapticPreset preset = HapticPreset::Selection;
    double gameTime = 0;
    double realtime = 0;
};

}  // namespace engine
