/*
 * The limiter gets its clock and its sleep as functions, so these tests run on simulated time and
 * finish without waiting. Each frame moves the clock by hand, then EndFrame may sleep, which moves
 * it further and records the length.
 */
#include "platform/window/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

using platform::FrameLimiter;

namespace {

// A clock that only moves when the limiter sleeps or the "frame" takes time.
struct FakeTime {
    double now = 100;
    std::vector<double> sleeps;
    // Both functions capture this, so the FakeTime must outlive the limiter and stay at the same
    // address.
    FrameLimiter Limiter() {
        return FrameLimiter([this] { return now; },
                            [this](double s) {
                                sleeps.push_back(s);
                                now += s;
                            });
    }
};

}  // namespace

TEST(FrameLimiter, FramesEndOnePeriodApart) {
    FakeTime time;
    FrameLimiter limiter = time.Limiter();
    limiter.SetTargetFrameRate(50);
    std::vector<double> ends;
    for (int frame = 0; frame < 5; ++frame) {
        // At 50 frames a second the period is 0.02, so 0.005 of work leaves 0.015 to sleep.
        time.now += 0.005;  // the frame's work
        limiter.EndFrame();
        ends.push_back(time.now);
    }
    for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_NEAR(ends[i] - ends[i - 1], 0.02, 1e-9);
}

TEST(FrameLimiter, ALongFrameDoesNotCauseABurstOfShortOnes) {
    FakeTime time;
    FrameLimiter limiter = time.Limiter();
    limiter.SetTargetFrameRate(50);
    limiter.EndFrame();
    time.now += 0.5;  // a hitch of 25 frames
    limiter.EndFrame();
    // Drops the waits up to the hitch, so only the frame after it is counted.
    time.sleeps.clear();
    time.now += 0.005;
    limiter.EndFrame();
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 0.015, 1e-9) << "paced from the hitch on, not from before it";
}

TEST(FrameLimiter, NoTargetMeansNoWaiting) {
    FakeTime time;
    FrameLimiter limiter = time.Limiter();
    for (int fps : {0, -1}) {
        limiter.SetTargetFrameRate(fps);
        for (int i = 0; i < 3; ++i) limiter.EndFrame();
    }
    EXPECT_TRUE(time.sleeps.empty());
}
