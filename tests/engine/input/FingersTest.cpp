/*
 * Feeds raw touches to Fingers, ticks the world and checks which down, update and up reports the
 * listeners get, in what order and with what positions. The fixture's listeners write each report
 * to a journal and keep the finger's address beside it. Fed touches are reported during the next
 * tick, so a test feeds first and then calls Frame, which clears both lists, ticks once and
 * returns the journal.
 */
#include "engine/input/Fingers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;

namespace {

class FingerReports : public ::testing::Test {
protected:
    FingerReports() : fingers(world.Get<Fingers>()) {
        fingers.AddDownListener([this](const Finger& f) { Note("down", f); });
        fingers.AddUpdateListener([this](const Finger& f) { Note("update", f); });
        fingers.AddUpListener([this](const Finger& f) { Note("up", f); });
    }
    // Adds one entry to each list, so seen[i] is the finger of journal[i]. A test that writes to
    // the journal itself breaks that pairing.
    void Note(const char* what, const Finger& f) {
        journal.push_back(std::string(what) + " " + std::to_string(f.Index()));
        seen.push_back(&f);
    }
    Journal Frame() {
        journal.clear();
        seen.clear();
        world.Tick(1.0 / 60);
        return journal;
    }

    // Declared before world and so destroyed after it: the listeners that write here stay valid
    // while the world is torn down.
    Journal journal;
    std::vector<const Finger*> seen;
    World world;
    // Refers into world, which has to be declared first because members are initialised in the
    // order of declaration.
    Fingers& fingers;
};

TEST_F(FingerReports, TwoFingersAreReportedOneAfterTheOtherDownUpdateUp) {
    // The higher id goes down first, so the reports show that the order is that of touching down,
    // not of the ids.
    fingers.Feed().Down(3, {10, 10});
    fingers.Feed().Down(1, {500, 300});
    EXPECT_EQ(Frame(), (Journal{"down 3", "update 3", "down 1", "update 1"}));
    // Entries 0 and 2 are the two down reports. The addresses are compared in later frames to show
    // that a finger stays the same object while it is held.
    const Finger* first = seen[0];
    const Finger* second = seen[2];

    fingers.Feed().Move(1, {510, 300});
    EXPECT_EQ(Frame(), (Journal{"update 3", "update 1"}));  // an update every frame, moved or not
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[1], second);
    EXPECT_EQ(second->ScreenPosition(), glm::vec2(510, 300));
    EXPECT_EQ(second->StartScreenPosition(), glm::vec2(500, 300));
    EXPECT_EQ(second->ScreenDelta(), glm::vec2(10, 0));

    fingers.Feed().Up(3, {12, 10});
    // A lifting finger still gets its update, then its up, before the next finger's turn, and by
    // the end of the frame it is no longer active.
    EXPECT_EQ(Frame(), (Journal{"update 3", "up 3", "update 1"}));
    EXPECT_EQ(seen[1], first);
    EXPECT_EQ(fingers.ActiveFingers(), (std::vector<const Finger*>{second}));

    fingers.Feed().Up(1, {520, 300});
    EXPECT_EQ(Frame(), (Journal{"update 1", "up 1"}));
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(FingerReports, ATapWithinOneFrameIsDownUpdateAndUpAtTheLiftingPoint) {
    fingers.Feed().Down(0, {100, 100});
    fingers.Feed().Move(0, {104, 103});
    fingers.Feed().Up(0, {108, 106});
    // The move gets no report of its own: however many events a frame brings for one touch, its
    // listeners hear a single update.
    EXPECT_EQ(Frame(), (Journal{"down 0", "update 0", "up 0"}));
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(FingerReports, AnIdLiftedAndTouchedAgainInOneFrameIsANewFingerAfterTheOthers) {
    fingers.Feed().Down(0, {1, 1});
    fingers.Feed().Down(1, {2, 2});
    Frame();
    fingers.Feed().Up(0, {1, 1});
    fingers.Feed().Down(0, {50, 50});
    // The lifted finger finishes at its old place in the order, while the new one with the same id
    // joins behind finger 1. Entry 4 of seen is therefore the new finger.
    EXPECT_EQ(Frame(), (Journal{"update 0", "up 0", "update 1", "down 0", "update 0"}));
    EXPECT_EQ(seen[4]->StartScreenPosition(), glm::vec2(50, 50));
}

TEST_F(FingerReports, FingersReportBeforeTheFramesUpdates) {
    struct Watcher : Behaviour {
        Journal* journal = nullptr;
        void Update() override { journal->push_back("Update"); }
    };
    world.CreateGameObject("W").AddComponent<Watcher>().journal = &journal;
    Frame();
    fingers.Feed().Down(0, {1, 1});
    EXPECT_EQ(Frame(), (Journal{"down 0", "update 0", "Update"}));
}

// 200 dpi reference on a 400 dpi screen halves every distance; 20 px is then exactly 10.
TEST_F(FingerReports, ScaledDistanceIsPixelsTimesReferenceOverScreenDensity) {
    struct Case {
        float screenDensity;
        glm::vec2 to;
        float scaled;
    };
    const Case cases[] = {
        {400, {120, 100}, 10},  // the threshold the input code compares with
        {400, {100, 80}, 10},   // downwards
        {100, {103, 104}, 10},  // a 3-4-5 move, doubled
        {0, {120, 100}, 20},    // no density reported: factor 1
    };
    // Starts at a value no distance can have, so the first case fails if no update arrives.
    float scaled = -1;
    fingers.AddUpdateListener([&](const Finger& f) { scaled = f.ScaledDistance(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenDensity);
        fingers.SetScreenDensity(c.screenDensity);
        fingers.Feed().Down(0, {100, 100});
        fingers.Feed().Move(0, c.to);
        Frame();
        EXPECT_EQ(scaled, c.scaled);  // exact: the comparison with a threshold must be
        // Lifted and reported before the next case, so that id 0 goes down again as a new finger
        // with a fresh starting point.
        fingers.Feed().Up(0, c.to);
        Frame();
    }
    EXPECT_EQ(fingers.ReferenceDensity(), Fingers::kDefaultReferenceDensity);
    // A screen density of 0 is accepted and means none is known, as in the last case, but a
    // negative one is refused. The reference density may not even be 0.
    EXPECT_THROW(fingers.SetScreenDensity(-1), std::invalid_argument);
    EXPECT_THROW(fingers.SetReferenceDensity(0), std::invalid_argument);
}

TEST_F(FingerReports, TheOverGuiFlagFollowsTheCurrentPositionThroughTheUiHitTest) {
    std::vector<std::pair<bool, bool>> flags;  // over now, started over
    fingers.AddUpdateListener([&](const Finger& f) { flags.emplace_back(f.IsOverGui(), f.StartedOverGui()); });
    fingers.Feed().Down(0, {50, 50});
    Frame();
    EXPECT_EQ(flags.back(), std::make_pair(false, false));  // no hit test yet: never over a control

    fingers.SetUiHitTest([](glm::vec2 p) { return p.y < 100; });  // a bar along the bottom edge
    // Finger 0 still gets its last update in this frame, but ahead of finger 1, so the last entry
    // of flags belongs to finger 1.
    fingers.Feed().Up(0, {50, 50});
    fingers.Feed().Down(1, {50, 50});
    Frame();
    EXPECT_EQ(flags.back(), std::make_pair(true, true));
    fingers.Feed().Move(1, {50, 400});  // y up: 400 is well above the bar
    Frame();
    // The first flag follows the finger off the bar; the second keeps the answer from where it
    // went down.
    EXPECT_EQ(flags.back(), std::make_pair(false, true));
}

// The UI's hit test keeps its targets between reports: what a listener changes while one
// finger is reported is what the next finger, in the same frame, is tested against.
TEST_F(FingerReports, TheNextFingerSeesTheUiAsTheLastListenerLeftIt) {
    auto& ui = world.Get<UiSystem>();
    ui.SetScreenSize({1000, 1000});
    fingers.SetUiHitTest([&ui](glm::vec2 p) { return ui.IsPointerOverUI(p); });
    auto& root = world.CreateGameObject("Canvas");
    // Equal to the screen size, so one canvas unit is one pixel and the popup covers 450 to 550 on
    // both axes.
    root.AddComponent<Canvas>().referenceResolution = {1000, 1000};
    auto& popup = world.CreateGameObject("Popup", &root.GetTransform());
    auto& rect = popup.AddComponent<RectTransform>();  // 100 x 100 about the middle
    popup.AddComponent<Image>();
    popup.SetActive(false);

    std::vector<std::pair<int, bool>> over;  // finger, over the UI
    // The flag is noted before the UI is changed, so a change shows from the next finger on.
    // Finger 0 finds the popup hidden and shows it, so 1 is over it. Finger 2 is over it too, then
    // moves its middle from (500, 500) to (800, 500), so 3 hits it and 4 misses.
    fingers.AddDownListener([&](const Finger& f) {
        over.emplace_back(f.Index(), f.IsOverGui());
        if (f.Index() == 0) popup.SetActive(true);
        if (f.Index() == 2) rect.anchoredPosition = {300, 0};
    });
    fingers.Feed().Down(0, {500, 500});
    fingers.Feed().Down(1, {500, 500});
    Frame();
    // Fingers 0 and 1 are still held but give no second down report, so this frame adds just three
    // entries.
    fingers.Feed().Down(2, {500, 500});
    fingers.Feed().Down(3, {800, 500});
    fingers.Feed().Down(4, {500, 500});
    Frame();
    EXPECT_EQ(over, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {3, true}, {4, false}}));
}

TEST_F(FingerReports, ARemovedListenerHearsNothingMoreEvenInTheSameReport) {
    int calls = 0;
    int second = 0;
    int token = 0;
    // The tokens are captured by reference because neither is known yet: each is assigned when its
    // AddUpdateListener returns, which must happen before the frame runs.
    token = fingers.AddUpdateListener([&](const Finger&) {
        ++calls;
        fingers.RemoveListener(token);
        fingers.RemoveListener(second);
    });
    int secondCalls = 0;
    second = fingers.AddUpdateListener([&](const Finger&) { ++secondCalls; });
    fingers.Feed().Down(0, {1, 1});
    fingers.Feed().Down(1, {2, 2});
    Frame();
    // Two fingers would give two updates. The first listener removed itself during the first one,
    // and the second was removed before its turn came.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(FingerReports, AFeedThatContradictsItselfIsWarnedAboutAndMadeSense) {
    LogCapture log;
    fingers.Feed().Move(7, {1, 1});
    fingers.Feed().Up(8, {1, 1});
    EXPECT_EQ(Frame(), Journal{});
    fingers.Feed().Down(0, {1, 1});
    fingers.Feed().Down(0, {5, 5});
    // A second Down for an id that is already held makes no new finger; it acts as a move to (5,
    // 5).
    EXPECT_EQ(Frame(), (Journal{"down 0", "update 0"}));
    EXPECT_EQ(seen[1]->ScreenPosition(), glm::vec2(5, 5));
    // One each for the move of 7, the lift of 8 and the repeated Down of 0.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fingers: touch 7 moved without going down; ignored"));
}

}  // namespace
