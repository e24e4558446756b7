/*
 * Checks the on-screen level timer: how elapsed seconds become text, and how level events start,
 * freeze and restart it. A start event sets the zero point and turns the label white, ticks
 * advance it in real time, and a success or fail event stops it in red. As with other listeners on
 * the shared events, the world is torn down before the listener count is checked.
 */
#include "game/feedback/DebugController.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/text/TextLabel.h"
#include "game/frame/EventManager.h"
#include "support/game/ContentKit.h"
#include "support/game/FrameTestKit.h"

using namespace game;

namespace {

const char* TimerTemplate = R"({"$type": "Template", "root": {
  "name": "Timer",
  "components": [{"$type": "DebugController", "_timerText": "Timer/Text"}],
  "children": [{"name": "Text", "components": [{"$type": "TextLabel"}]}]}})";

const engine::Color White{1, 1, 1, 1};
const engine::Color Red{1, 0, 0, 1};

class LevelTimer : public ::testing::Test {
protected:
    // Destroying the world has to come first, as the timer gives up its event listeners only then.
    void TearDown() override {
        world.reset();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
    }

    content_test::Content content{{{"Timer.json", TimerTemplate}}};
    std::optional<engine::World> world{std::in_place};
    engine::GameObject& timer = content.Instantiate(*world, "Timer.json");
    engine::TextLabel& text = *timer.GetTransform().Find("Text")->GetGameObject().GetComponent<engine::TextLabel>();
};

}  // namespace

TEST(LevelTimerText, ShowsMinutesAndSecondsWithoutHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Time is rounded to milliseconds before the seconds are cut off: 59.9994 becomes 59.999 and
    // shows 00:59, while 59.9996 becomes 60.000 and shows 01:00. Whole hours are dropped, so 3600
    // shows 00:00 and 3725, which is 1 h 2 min 5 s, shows 02:05.
    for (const Case& c : {Case{0, "00:00"}, Case{75.4, "01:15"}, Case{59.9994, "00:59"}, Case{59.9996, "01:00"},
                          Case{3599.9, "59:59"}, Case{3600, "00:00"}, Case{3725, "02:05"}})
        EXPECT_EQ(DebugController::FormatElapsed(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelTimer, CountsRealTimeFromTheLevelStart) {
    world->Tick(10);  // time before the level starts does not count
    EventManager::LevelStartEvent.Raise();
    EXPECT_EQ(text.color, White);
    world->GetTime().SetTimeScale(0.25f);  // slowed-down play counts in full
    world->Tick(75.4);
    EXPECT_EQ(text.Text(), "01:15");
    // Brings the total since the start to 3725 s, on top of the 75.4 already counted.
    world->Tick(3725 - 75.4);
    EXPECT_EQ(text.Text(), "02:05") << "one hour, two minutes and five seconds";
}

// The label is written only when the second changes, and on the very frame it does.
TEST_F(LevelTimer, EachNewSecondShowsOnTheFrameItBegins) {
    EventManager::LevelStartEvent.Raise();
    // No tick lies between the event and this reading, so both use the same zero point.
    const double start = world->GetTime().RealtimeSinceStartup();
    for (int frame = 0; frame < 200; ++frame) {
        // A step of 0.07 doesn't divide a second evenly, so the second changes at varying points
        // within a frame. 200 frames cover 14 s.
        world->Tick(0.07);
        ASSERT_EQ(text.Text(), DebugController::FormatElapsed(world->GetTime().RealtimeSinceStartup() - start))
            << "frame " << frame;
    }
}

TEST_F(LevelTimer, FreezesInRedAtTheEndAndRestartsInWhite) {
    EventManager::LevelStartEvent.Raise();
    world->Tick(42);
    EventManager::LevelSuccessEvent.Raise();
    EXPECT_EQ(text.color, Red);
    world->Tick(30);
    EXPECT_EQ(text.Text(), "00:42") << "the last value stays";

    EventManager::LevelStartEvent.Raise();
    EXPECT_EQ(text.color, White);
    // One second after the restart must read 00:01; time from the first level or the pause would
    // give a larger value.
    world->Tick(1);
    EXPECT_EQ(text.Text(), "00:01");
    EventManager::LevelFailEvent.Raise();
    EXPECT_EQ(text.color, Red);
}

TEST_F(LevelTimer, StaysIdleUntilTheFirstStart) {
    // Without a start event the label isn't even set to 00:00.
    world->Tick(5);
    EXPECT_EQ(text.Text(), "");
}
