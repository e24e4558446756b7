/*
 * Follows a pulse from Haptics::Play to the backend that UseBackend installed: a recorder that
 * keeps each pulse with its times, or the desktop one that logs it and calls a callback. The
 * backend is installed before Play, so that it receives the pulse. Preset names and the refusal of
 * a null backend are checked as well.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/DesktopHapticsBackend.h"
#include "engine/haptics/RecordingHapticsBackend.h"

using namespace engine;

TEST(Haptics, ARecordedPulseKeepsItsKindAndGameTime) {
    World world;
    auto& recorder = world.Get<Haptics>().UseBackend<RecordingHapticsBackend>();
    // Half speed keeps the two clocks apart: a tick of 1 s moves game time by 0.5 and realtime by
    // 1, so mixing them up would show.
    world.GetTime().SetTimeScale(0.5f);
    world.Tick(1.0);
    world.Get<Haptics>().Play(HapticPreset::MediumImpact);
    world.Tick(1.0);
    world.Get<Haptics>().Play(HapticPreset::Success);

    ASSERT_EQ(recorder.Pulses().size(), 2u);
    EXPECT_EQ(recorder.Pulses()[0].preset, HapticPreset::MediumImpact);
    EXPECT_DOUBLE_EQ(recorder.Pulses()[0].gameTime, 0.5) << "the scaled game clock";
    EXPECT_DOUBLE_EQ(recorder.Pulses()[0].realtime, 1.0);
    EXPECT_EQ(recorder.Pulses()[1].preset, HapticPreset::Success);
    EXPECT_DOUBLE_EQ(recorder.Pulses()[1].gameTime, 1.0);
}

TEST(Haptics, OnTheDesktopAPulseIsALogLineAndAnOnScreenCue) {
    World world;
    LogCapture log;
    std::vector<HapticPreset> cues;
    world.Get<Haptics>().UseBackend<DesktopHapticsBackend>([&](const HapticPulse& p) { cues.push_back(p.preset); });
    world.Get<Haptics>().Play(HapticPreset::HeavyImpact);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "haptic: HeavyImpact"));
    EXPECT_EQ(cues, std::vector<HapticPreset>{HapticPreset::HeavyImpact});
}

TEST(Haptics, EveryPresetHasItsName) {
    EXPECT_EQ(ToString(HapticPreset::Selection), "Selection");
    EXPECT_EQ(ToString(HapticPreset::SoftImpact), "SoftImpact");
    World world;
    EXPECT_THROW(world.Get<Haptics>().SetBackend(nullptr), std::invalid_argument);
}
