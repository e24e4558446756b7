/*
 * Describes the authored sound data to the type registry, checks its values and answers two
 * lookups: the settings of a moment, and the music loop of a level. The validators report every
 * problem they find to the context rather than stopping at the first. The lookups return pointers
 * into the bank's own vectors, so a result must not be kept across a change to those vectors.
 */
#include "game/feedback/SoundBank.h"

#include <fmt/format.h>

#include "engine/content/AssetRef.h"
#include "engine/content/ValidationContext.h"

namespace game {

namespace {

void RequireUnit(engine::ValidationContext& v, const std::string& field, float value) {
    // The range is tested in the positive and then negated so that NaN, which fails every
    // comparison, is reported too. The other float checks here are written the same way.
    if (!(value >= 0 && value <= 1)) v.Error(field, "must be between 0 and 1");
}

}  // namespace

// Gives the name used in validation messages and as the label of a played sound. The strings are
// literals, so callers may keep the pointer. A new moment needs its case here, or it shows as a
// question mark.
const char* SoundMomentName(SoundMoment moment) {
    switch (moment) {
        case SoundMoment::ButtonPress:
            return "ButtonPress";
        case SoundMoment::Purchase:
            return "Purchase";
        case SoundMoment::PurchaseRefused:
            return "PurchaseRefused";
        case SoundMoment::PickUp:
            return "PickUp";
        case SoundMoment::Drop:
            return "Drop";
        case SoundMoment::Swap:
            return "Swap";
        case SoundMoment::Merge:
            return "Merge";
        case SoundMoment::CarPaid:
            return "CarPaid";
        case SoundMoment::StationFull:
            return "StationFull";
        case SoundMoment::StageButton:
            return "StageButton";
        case SoundMoment::LevelSuccess:
            return "LevelSuccess";
        case SoundMoment::LevelFail:
            return "LevelFail";
    }
    return "?";
}

void SoundMomentSettings::Describe(engine::TypeBuilder<SoundMomentSettings>& type) {
    type.Record()
        .Field("Moment", &SoundMomentSettings::Moment)
        .Required()
        .Field("Clip", &SoundMomentSettings::Clip)
        .Required()
        .Field("Volume", &SoundMomentSettings::Volume)
        .Field("PitchRange", &SoundMomentSettings::PitchRange)
        .Field("MinInterval", &SoundMomentSettings::MinInterval)
        .Field("PitchStepPerLevel", &SoundMomentSettings::PitchStepPerLevel)
        .Field("Placed", &SoundMomentSettings::Placed)
        .Validate([](const SoundMomentSettings& s, engine::ValidationContext& v) {
            RequireUnit(v, "Volume", s.Volume);
            // Equal ends are allowed and give a fixed pitch, as the default [1, 1] does. [1.2,
            // 0.9] is refused because it falls, and [0, 1] because a pitch of 0 is not above 0.
            if (!(s.PitchRange.x > 0 && s.PitchRange.x <= s.PitchRange.y && s.PitchRange.y <= 4))
                v.Error("PitchRange",
                        fmt::format("[{}, {}] must rise from above 0 to at most 4", s.PitchRange.x, s.PitchRange.y));
            if (!(s.MinInterval >= 0)) v.Error("MinInterval", "must not be negative");
            if (!(s.PitchStepPerLevel >= -12 && s.PitchStepPerLevel <= 12))
                v.Error("PitchStepPerLevel", "must be within an octave (-12 to 12 semitones)");
        });
}

void SoundBank::Describe(engine::TypeBuilder<SoundBank>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("Moments", &SoundBank::Moments)
        .Field("MusicLoops", &SoundBank::MusicLoops)
        .Field("LevelsPerMusic", &SoundBank::LevelsPerMusic)
        .Field("MusicVolume", &SoundBank::MusicVolume)
        .Field("MusicCrossfade", &SoundBank::MusicCrossfade)
        .Field("Ambience", &SoundBank::Ambience)
        .Field("AmbienceVolumePerWindmill", &SoundBank::AmbienceVolumePerWindmill)
        .Field("AmbienceMaxVolume", &SoundBank::AmbienceMaxVolume)
        .Field("AmbienceFadeSpeed", &SoundBank::AmbienceFadeSpeed)
        .Validate([](const SoundBank& bank, engine::ValidationContext& v) {
            // Each entry is compared with those before it, so the error lands on the later one and
            // points back to the earlier. Find returns the first match, which means a second entry
            // for the same moment would never be heard.
            for (std::size_t i = 0; i < bank.Moments.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (bank.Moments[j].Moment == bank.Moments[i].Moment)
                        v.Error(fmt::format("Moments/{}/Moment", i),
                                fmt::format("{} is already given at Moments/{}",
                                            SoundMomentName(bank.Moments[i].Moment), j));
            // An empty list is accepted and means no music, but an entry that is present must have
            // a clip.
            for (std::size_t i = 0; i < bank.MusicLoops.size(); ++i)
                if (!bank.MusicLoops[i]) v.Error(fmt::format("MusicLoops/{}", i), "names no clip");
            if (bank.LevelsPerMusic < 1) v.Error("LevelsPerMusic", "must be at least 1");
            RequireUnit(v, "MusicVolume", bank.MusicVolume);
            // Zero is allowed here and means a cut without a fade.
            if (!(bank.MusicCrossfade >= 0)) v.Error("MusicCrossfade", "must not be negative");
            RequireUnit(v, "AmbienceVolumePerWindmill", bank.AmbienceVolumePerWindmill);
            RequireUnit(v, "AmbienceMaxVolume", bank.AmbienceMaxVolume);
            // Zero is refused, unlike for the crossfade: the wind bed starts silent and moves by
            // this speed times the frame time, so it would never become audible.
            if (!(bank.AmbienceFadeSpeed > 0)) v.Error("AmbienceFadeSpeed", "must be positive");
        });
}

const SoundMomentSettings* SoundBank::Find(SoundMoment moment) const {
    for (const SoundMomentSettings& s : Moments)
        if (s.Moment == moment) return &s;
    return nullptr;
}

// Returns a pointer to the bank's shared pointer, so the caller can both compare the clip and pass
// on its ownership.
const std::shared_ptr<const engine::AudioClip>* SoundBank::MusicFor(int levelNo) const {
    if (MusicLoops.empty()) return nullptr;
    // Levels below 1 count as level 1, and a group size below 1 counts as 1, which also prevents a
    // division by zero. With 2 levels per group and 3 loops, level 5 gives group 2 and the third
    // loop, while level 7 gives group 3, which wraps to the first.
    const int group = (levelNo < 1 ? 0 : levelNo - 1) / (LevelsPerMusic < 1 ? 1 : LevelsPerMusic);
    return &MusicLoops[static_cast<std::size_t>(group) % MusicLoops.size()];
}

}  // namespace game
