/*
 * Turns level results and direct calls into haptic pulses. A single pulse goes through PlayHaptic,
 * which checks the player's setting and maps the game's type to the engine's preset. The sequences
 * are coroutines that call PlayHaptic for each pulse and wait in between, so they span many frames
 * without blocking.
 */
#include "game/feedback/HapticManager.h"

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/io/Preferences.h"
#include "game/frame/EventManager.h"
#include "game/util/Consts.h"

namespace game {

namespace {

engine::HapticPreset PresetOf(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return engine::HapticPreset::Selection;
        case HapticType::Success:
            return engine::HapticPreset::Success;
        case HapticType::MediumImpact:
            return engine::HapticPreset::MediumImpact;
        case HapticType::HeavyImpact:
            return engine::HapticPreset::HeavyImpact;
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new type is left unmapped.
    return engine::HapticPreset::Selection;
}

}  // namespace

void HapticManager::Describe(engine::TypeBuilder<HapticManager>& type) {
    type.Base<BaseController>()
        .Component()
        .Method("PlaySuccessHaptic", &HapticManager::PlaySuccessHaptic)
        .Method("PlayFailHaptic", &HapticManager::PlayFailHaptic)
        .Method("SelectionHaptic", &HapticManager::SelectionHaptic);
}

void HapticManager::AddListeners(EventListeners& listeners) {
    BaseController::AddListeners(listeners);
    listeners.Add(EventManager::LevelSuccessEvent, &HapticManager::PlaySuccessHaptic);
    listeners.Add(EventManager::LevelFailEvent, &HapticManager::PlayFailHaptic);
}

// A preference that was never stored counts as on; a stored value other than 1 counts as off.
bool HapticManager::IsHapticEnabled() { return GetWorld().Prefs().GetInt(Consts::PrefKeys::HAPTIC, 1) == 1; }

void HapticManager::PlayHaptic(HapticType type) {
    if (IsHapticEnabled()) GetWorld().Get<engine::Haptics>().Play(PresetOf(type));
}

void HapticManager::PlaySuccessHaptic() { PlayHaptic(HapticType::Success); }

// The integer 2 picks the counted overload, so this is two pulses 0.2 seconds apart. Written as
// 2.0f it would pick the timed overload and pulse for two seconds.
void HapticManager::PlayFailHaptic() { PlayHapticSequence(HapticType::HeavyImpact, 2, 0.2f); }

void HapticManager::SelectionHaptic() { PlayHaptic(HapticType::Selection); }

void HapticManager::PlayHapticSequence(HapticType type, int count, float delayTime) {
    // With the setting off at this point the whole sequence is dropped; turning it on later does
    // not bring it back.
    if (IsHapticEnabled()) StartRoutine(CountedSequence(type, count, delayTime));
}

void HapticManager::PlayHapticSequence(HapticType type, float time, float delayTime) {
    if (IsHapticEnabled()) StartRoutine(TimedSequence(type, time, delayTime));
}

engine::Routine HapticManager::CountedSequence(HapticType type, int count, float delayTime) {
    for (int i = 0; i < count; ++i) {
        PlayHaptic(type);  // the setting may have changed since the last pulse
        co_await engine::Wait(delayTime);
    }
}

engine::Routine HapticManager::TimedSequence(HapticType type, float time, float delayTime) {
    const double startTime = GetWorld().GetTime().TimeAsDouble();
    // The time is tested before each pulse, so a `time` of zero or less plays none. With `time` 1
    // and `delayTime` 0.3, pulses fall at about 0, 0.3, 0.6 and 0.9 seconds, and the test at 1.2
    // ends the loop.
    while (GetWorld().GetTime().TimeAsDouble() - startTime < time) {
        PlayHaptic(type);
        co_await engine::Wait(delayTime);
    }
}

}  // namespace game
