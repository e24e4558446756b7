/*
 * Checks which vibration pulses HapticManager plays, when it plays them and when it stays silent.
 * A recording backend takes the place of real hardware and keeps each pulse with its preset and
 * game time. Single haptics and the first pulse of a sequence come at once, while later pulses
 * need ticks. The Haptic preference is consulted again for each pulse, so changing it affects
 * sequences that are already running.
 */
#include "game/feedback/HapticManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/io/Preferences.h"
#include "game/frame/EventManager.h"

using namespace game;

using engine::HapticPreset;

namespace {

class Haptic : public ::testing::Test {
protected:
    // The recording backend is put in place before the manager exists, so no pulse can go
    // elsewhere. Both pointers refer to objects that belong to the world and are valid only as
    // long as it is.
    Haptic() {
        pulses = &world->Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();
        haptics = &world->CreateGameObject("Haptics").AddComponent<HapticManager>();
    }

    void Frames(double seconds, double dt = 0.01) {
        // The small margin absorbs rounding in the summed steps, which could otherwise add a
        // frame: 0.5 s at 0.01 should be 50 ticks.
        for (double t = 0; t < seconds - 1e-9; t += dt) world->Tick(dt);
    }
    std::vector<HapticPreset> Presets() const {
        std::vector<HapticPreset> kinds;
        for (const auto& pulse : pulses->Pulses()) kinds.push_back(pulse.preset);
        return kinds;
    }
    std::vector<double> Times() const {
        std::vector<double> times;
        for (const auto& pulse : pulses->Pulses()) times.push_back(pulse.gameTime);
        return times;
    }

    std::optional<engine::World> world{std::in_place};
    engine::RecordingHapticsBackend* pulses = nullptr;
    HapticManager* haptics = nullptr;
};

}  // namespace

TEST_F(Haptic, OnWhenThePreferenceIsAbsentOrOneOffForAnyOtherValue) {
    struct Case {
        std::optional<int> preference;
        bool on;
    };
    // The absent preference has to come first, because the later cases write it into the same
    // world and don't remove it.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        pulses->Clear();
        if (c.preference) world->Prefs().SetInt("Haptic", *c.preference);
        haptics->PlayHaptic(HapticType::MediumImpact);
        haptics->SelectionHaptic();
        haptics->PlayHapticSequence(HapticType::HeavyImpact, 2, 0.1f);
        // The type of the second argument picks the kind of sequence: an int is a number of
        // pulses, a float a time in seconds. 0.15 s with a delay of 0.1 pulses at 0 and 0.1.
        haptics->PlayHapticSequence(HapticType::Success, 0.15f, 0.1f);
        Frames(0.5);
        // One impact, one selection, two counted pulses and two timed ones make 6.
        const std::size_t expected = c.on ? 6u : 0u;
        EXPECT_EQ(haptics->IsHapticEnabled(), c.on) << (c.preference ? *c.preference : -1);
        EXPECT_EQ(pulses->Pulses().size(), expected) << (c.preference ? *c.preference : -1);
    }
}

TEST_F(Haptic, EachKindPlaysItsPreset) {
    haptics->PlayHaptic(HapticType::Selection);
    haptics->PlayHaptic(HapticType::Success);
    haptics->PlayHaptic(HapticType::MediumImpact);
    haptics->PlayHaptic(HapticType::HeavyImpact);
    EXPECT_EQ(Presets(), (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Success,
                                                    HapticPreset::MediumImpact, HapticPreset::HeavyImpact}));
}

TEST_F(Haptic, ACountedSequencePulsesOncePerDelayAndEndsAfterTheLastWait) {
    haptics->PlayHapticSequence(HapticType::MediumImpact, 3, 0.5f);
    // Runs well past the last pulse at 1.0, so a fourth one at 1.5 would be caught.
    Frames(2.0);
    const auto times = Times();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.0, 1e-9);
    EXPECT_NEAR(times[1], 0.5, 0.02);
    EXPECT_NEAR(times[2], 1.0, 0.03);
}

TEST_F(Haptic, ATimedSequencePulsesWhileItsTimeLasts) {
    haptics->PlayHapticSequence(HapticType::Selection, 1.0f, 0.3f);
    Frames(2.0);
    const auto times = Times();
    // Pulses fall at 0, 0.3, 0.6 and 0.9; the next would be due at 1.2, after the time of 1.0 has
    // run out.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[3], 0.9, 0.05);
}

TEST_F(Haptic, NothingPlaysForACountOrTimeOfZeroOrLess) {
    haptics->PlayHapticSequence(HapticType::Selection, 0, 0.1f);
    haptics->PlayHapticSequence(HapticType::Selection, -1, 0.1f);
    // The float zero takes the timed form, the two calls above the counted one. None of them may
    // play even the first pulse.
    haptics->PlayHapticSequence(HapticType::Selection, 0.0f, 0.1f);
    Frames(0.5);
    EXPECT_TRUE(pulses->Pulses().empty());
}

TEST_F(Haptic, SwitchingOffMidSequenceSilencesTheRestWithoutEndingIt) {
    haptics->PlayHapticSequence(HapticType::HeavyImpact, 4, 0.2f);
    Frames(0.05);
    world->Prefs().SetInt("Haptic", 0);
    // The pulses due at 0.2 and 0.4 fall into the silent stretch, which ends at 0.45. They are
    // used up, not postponed, so only the fourth, at 0.6, is left to play after switching on.
    Frames(0.4);
    EXPECT_EQ(pulses->Pulses().size(), 1u);
    // Switched on again while the sequence still runs: its remaining pulses come back.
    world->Prefs().SetInt("Haptic", 1);
    Frames(0.5);
    EXPECT_EQ(pulses->Pulses().size(), 2u);
}

TEST_F(Haptic, WinningPulsesSuccessOnceAndFailingPulsesHeavyTwice) {
    EventManager::LevelSuccessEvent.Raise();
    EventManager::LevelFailEvent.Raise();
    Frames(0.5);
    EXPECT_EQ(Presets(),
              (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::HeavyImpact, HapticPreset::HeavyImpact}));
    // The success pulse is at index 0, so this is the gap between the two heavy ones.
    EXPECT_NEAR(Times()[2] - Times()[1], 0.2, 0.02);
}

TEST_F(Haptic, ASequenceEndsWithItsComponentsObject) {
    haptics->PlayHapticSequence(HapticType::HeavyImpact, 5, 0.2f);
    // Switched off before any tick, so the single pulse recorded is the one played inside the call
    // itself. The other four would have been due by 0.8 s, well within the wait below.
    haptics->GetGameObject().SetActive(false);
    Frames(1.5);
    EXPECT_EQ(pulses->Pulses().size(), 1u);
}
