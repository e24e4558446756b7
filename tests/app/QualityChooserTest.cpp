/*
 * Feeds invented frame times to the chooser and checks which render quality it settles on. Next
 * gives the quality for a frame and Record takes the time that frame needed; once a step has had
 * its warm-up and sample frames, the chooser either stops there or moves on to the next entry of
 * Steps. A stored preference overrides the measuring. As times are passed in as plain numbers, the
 * results don't depend on the machine running the tests.
 */
#include "app/QualityChooser.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/io/Preferences.h"

using app::QualityChooser;
using platform::RenderQuality;

namespace {

// Feeds one step's worth of frames of `ms` each.
void FeedStep(QualityChooser& chooser, const engine::Preferences& prefs, double ms) {
    // Warm-up frames come first and count too: with fewer calls than this sum the step would still
    // be undecided.
    for (int i = 0; i < QualityChooser::kWarmFrames + QualityChooser::kSampleFrames; ++i) {
        chooser.Next(prefs);
        chooser.Record(ms);
    }
}

}  // namespace

TEST(QualityChooser, TheSetPreferenceWinsAndIsReadEveryFrame) {
    engine::Preferences prefs{{}};
    QualityChooser chooser;
    prefs.SetInt(QualityChooser::kPreference, 0);
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::Low());
    EXPECT_FALSE(chooser.Measuring(prefs));
    prefs.SetInt(QualityChooser::kPreference, 1);
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::High()) << "a change in the settings shows at once";
}

TEST(QualityChooser, WithoutAPreferenceItStaysHighOnAFastMachine) {
    engine::Preferences prefs{{}};
    QualityChooser chooser;
    EXPECT_TRUE(chooser.Measuring(prefs));
    FeedStep(chooser, prefs, 6.0);
    EXPECT_FALSE(chooser.Measuring(prefs));
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::High());
}

TEST(QualityChooser, ASlowMachineStepsDownUntilAFrameFits) {
    engine::Preferences prefs{{}};
    QualityChooser chooser;
    std::vector<RenderQuality> steps = QualityChooser::Steps();
    FeedStep(chooser, prefs, 40.0);  // high, multisampled: too slow
    EXPECT_EQ(chooser.Next(prefs), steps[1]);
    FeedStep(chooser, prefs, 25.0);  // high, post-processed: too slow
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::Low());
    FeedStep(chooser, prefs, 12.0);  // low fits
    EXPECT_FALSE(chooser.Measuring(prefs));
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::Low());
}

TEST(QualityChooser, AFewSlowFramesInASampleDoNotDecide) {
    engine::Preferences prefs{{}};
    QualityChooser chooser;
    for (int i = 0; i < QualityChooser::kWarmFrames; ++i) chooser.Record(200.0);  // shaders compiling
    // A quarter of the samples take 50 ms and the rest 8 ms, so the median is 8 while the mean
    // would be about 18.5.
    for (int i = 0; i < QualityChooser::kSampleFrames; ++i) chooser.Record(i % 4 == 0 ? 50.0 : 8.0);
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::High()) << "the median, not the worst frame";
}

TEST(QualityChooser, WhenNothingKeepsUpItSettlesOnTheFastestItTimed) {
    engine::Preferences prefs{{}};
    QualityChooser chooser;
    std::vector<RenderQuality> steps = QualityChooser::Steps();
    // Scaling the scene down costs a copy: on this machine low at full size is fastest.
    const double times[] = {100, 90, 30, 45, 40};
    ASSERT_EQ(steps.size(), std::size(times));
    // None of the five is fast enough, so each step gets timed. The smallest, 30, belongs to the
    // third step, which is Low, and the later 45 and 40 must not replace it.
    for (double ms : times) FeedStep(chooser, prefs, ms);
    EXPECT_FALSE(chooser.Measuring(prefs));
    EXPECT_EQ(chooser.Next(prefs), RenderQuality::Low());

    QualityChooser slower;
    // Here the times keep falling, so the last step wins with 40 ms, and that is the one with half
    // the resolution scale.
    for (double ms : {100.0, 90.0, 60.0, 50.0, 40.0}) FeedStep(slower, prefs, ms);
    EXPECT_FLOAT_EQ(slower.Next(prefs).resolutionScale, 0.5f) << "half the pixels when that is fastest";
}
