/*
 * Maps each haptic preset to its enumerator's spelling through one switch, with no state.
 */
#include "engine/haptics/HapticPreset.h"

namespace engine {

// The view points at a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to the type; without it the
    // function would end without returning.
    return "?";
}

}  // namespace engine
