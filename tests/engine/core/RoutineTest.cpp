/*
 * Starts coroutines on behaviours, advances the world in Ticks of a set length and notes when they
 * resume. StartRoutine takes the routine a method returns and gives a handle, which serves to stop
 * it or to ask whether it runs. The tests then end routines by handle, through their owner and
 * from inside.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<float> wakes;  // game time at each resume
    int finished = 0;

    // The count of finished runs rises only when the loop ends by itself, so a stopped routine
    // leaves it alone.
    Routine WaitThenNote(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            co_await Wait(seconds);
            wakes.push_back(GetWorld().GetTime().TimeNow());
        }
        ++finished;
    }
};

struct RoutineFixture : ::testing::Test {
    // Must be declared before waiter, whose initialiser uses it.
    World world;
    Waiter& waiter = world.CreateGameObject("W").AddComponent<Waiter>();
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

}  // namespace

TEST_F(RoutineFixture, WaitsInScaledGameTime) {
    waiter.StartRoutine(waiter.WaitThenNote(0.25f, 2));
    Frames(6);
    ASSERT_EQ(waiter.wakes.size(), 2u);
    EXPECT_NEAR(waiter.wakes[0], 0.3f, 1e-5);  // the first frame at or after the due time
    // The second wait counts from the actual wake at 0.3, so it is due at 0.55 and resumes in the
    // frame at 0.6.
    EXPECT_NEAR(waiter.wakes[1], 0.6f, 1e-5);
    EXPECT_EQ(waiter.finished, 1);
}

TEST_F(RoutineFixture, TimeScaleZeroHoldsWaits) {
    waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    world.GetTime().SetTimeScale(0);
    // Twenty frames are two unscaled seconds, far past the 0.15 asked for, yet game time stands
    // still.
    Frames(20);
    EXPECT_TRUE(waiter.wakes.empty());
    world.GetTime().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(waiter.wakes.size(), 1u);
}

TEST_F(RoutineFixture, ADueWaitResumesAtTheNextFrameNeverInTheSameOne) {
    Frames(1);
    waiter.StartRoutine(waiter.WaitThenNote(0.0f, 3));
    EXPECT_TRUE(waiter.wakes.empty());
    Frames(1);
    EXPECT_EQ(waiter.wakes.size(), 1u);
    Frames(1);
    EXPECT_EQ(waiter.wakes.size(), 2u);
    waiter.StartRoutine(waiter.WaitThenNote(-1.0f));
    Frames(1);
    // Two wakes are new in this frame: the third of the first routine and the one of the negative
    // wait, which counts as due at once.
    EXPECT_EQ(waiter.wakes.size(), 4u);
}

TEST_F(RoutineFixture, StopByHandleEndsOnlyThatRoutine) {
    auto a = waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    auto b = waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    waiter.StopRoutine(a);
    EXPECT_FALSE(world.Routines().IsRunning(a));
    EXPECT_TRUE(world.Routines().IsRunning(b));
    // Three frames pass the due time of both, so a single finish shows that the stopped one did
    // not go on.
    Frames(3);
    EXPECT_EQ(waiter.finished, 1);
}

TEST_F(RoutineFixture, EndWithTheirOwnerAndNeverResumeAfterDeactivation) {
    auto h = waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    waiter.GetGameObject().SetActive(false);
    EXPECT_FALSE(world.Routines().IsRunning(h));
    waiter.GetGameObject().SetActive(true);
    Frames(5);
    EXPECT_TRUE(waiter.wakes.empty());

    waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    EXPECT_EQ(world.Routines().RunningCount(), 1u);
    world.Destroy(waiter.GetGameObject());
    // One frame of 0.1 is shorter than the wait of 0.15, so the routine cannot have ended by
    // itself.
    Frames(1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, DisablingTheBehaviourAloneKeepsItsRoutines) {
    waiter.StartRoutine(waiter.WaitThenNote(0.15f));
    waiter.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(waiter.wakes.size(), 1u);
}

namespace {
class SelfStopper : public Behaviour {
public:
    RoutineHandle handle;
    int steps = 0;
    Routine Run() {
        for (;;) {
            ++steps;
            if (steps == 3) StopRoutine(handle);  // stops itself while running
            // After the stop the body still runs on to this await and is not resumed from it,
            // which keeps the steps at 3 over six Ticks.
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Routines, ARoutineCanStopItselfSafely) {
    World world;
    auto& s = world.CreateGameObject("S").AddComponent<SelfStopper>();
    s.handle = s.StartRoutine(s.Run());
    for (int i = 0; i < 6; ++i) world.Tick(0.1);
    EXPECT_EQ(s.steps, 3);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}
