// HapticManager: the controller through which the game plays haptic pulses. It honours
// the "Haptic" preference (on when 1, the default), read anew for every pulse, and plays
// counted and timed pulse sequences as routines on its component.
// Depends on: BaseController, EventManager, Consts, engine/haptics (Haptics), engine/io (Preferences).
#pragma once
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/feedback/HapticType.h"
#include "game/frame/BaseController.h"

namespace game {

class HapticManager : public BaseController {
public:
    bool IsHapticEnabled();
    void PlayHaptic(HapticType type);
    void PlaySuccessHaptic();
    void PlayFailHaptic();
    void SelectionHaptic();
    // `count` pulses, `delayTime` seconds apart (the last wait included).
    void PlayHapticSequence(HapticType type, int count, float delayTime);
    // Pulses every `delayTime` seconds while less than `time` seconds have passed.
    void PlayHapticSequence(HapticType type, float time, float delayTime);

    static void Describe(engine::TypeBuilder<HapticManager>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    engine::Routine CountedSequence(HapticType type, int count, float delayTime);
    engine::Routine TimedSequence(HapticType type, float time, float delayTime);
};

}  // namespace game
