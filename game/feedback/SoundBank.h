// SoundBank: the authored sounds of the game's moments. Each moment names its clip, its
// volume, a pitch range (each play draws a pitch within it), the shortest gap between
// two plays (twenty cars paying at once make a ripple, not a roar), whether it is heard
// from where it happens, and how many semitones its pitch rises per level of the thing
// it is about (the merge chime climbs with the new windmill). Beside them: a music loop
// per group of levels, crossfaded on a level change, and the wind bed that grows with
// the windmills that spin.
// Depends on: engine/audio (AudioClip), engine/content (Asset), GLM.
#pragma once
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace game {

enum class SoundMoment {
    ButtonPress,
    Purchase,
    PurchaseRefused,
    PickUp,
    Drop,
    Swap,
    Merge,
    CarPaid,
    StationFull,
    StageButton,
    LevelSuccess,
    LevelFail,
};

const char* SoundMomentName(SoundMoment moment);

struct SoundMomentSettings {
    SoundMoment Moment = SoundMoment::ButtonPress;
    std::shared_ptr<const engine::AudioClip> Clip;
    float Volume = 1;
    glm::vec2 PitchRange{1, 1};
    // Seconds of real time; a play sooner after the last one is skipped.
    float MinInterval = 0;
    float PitchStepPerLevel = 0;
    bool Placed = false;

    static void Describe(engine::TypeBuilder<SoundMomentSettings>& type);
};

class SoundBank final : public engine::Asset {
public:
    std::vector<SoundMomentSettings> Moments;
    // Level n plays loop ((n - 1) / LevelsPerMusic) modulo their count.
    std::vector<std::shared_ptr<const engine::AudioClip>> MusicLoops;
    int LevelsPerMusic = 2;
    float MusicVolume = 0.6f;
    float MusicCrossfade = 2;
    std::shared_ptr<const engine::AudioClip> Ambience;
    float AmbienceVolumePerWindmill = 0.04f;
    float AmbienceMaxVolume = 0.35f;
    // Volume per second the bed moves towards its aim.
    float AmbienceFadeSpeed = 0.2f;

    // The moment's settings, or null when the bank leaves it silent.
    const SoundMomentSettings* Find(SoundMoment moment) const;
    // The loop of level `levelNo` (from 1), or null with no loops.
    const std::shared_ptr<const engine::AudioClip>* MusicFor(int levelNo) const;

    static void Describe(engine::TypeBuilder<SoundBank>& type);
};

}  // namespace game
