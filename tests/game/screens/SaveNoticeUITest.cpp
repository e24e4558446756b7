/*
 * Drives the save notice through a real world: a test reports to SaveStatus, ticks, and reads the
 * banner's active flag and text. The tick between report and check matters, since the checks
 * expect the banner to follow the status only after it. The cases cover a failure cleared by a
 * later write, a set-aside file whose notice times out, and the banner's place across scene loads.
 */
#include "game/screens/SaveNoticeUI.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/SaveStatus.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"

using namespace game;

namespace {

struct NoticeWorld {
    engine::World world;
    // The members initialize in declaration order, so the world must stay above the two references
    // taken from it.
    SaveNoticeUI& notice = SaveNoticeUI::Create(world);
    engine::SaveStatus& status = world.Get<engine::SaveStatus>();

    engine::GameObject& Banner() { return *world.FindGameObject("Banner"); }
    std::string Label() { return world.FindGameObject("Text")->GetComponent<engine::TextLabel>()->Text(); }
};

}  // namespace

TEST(SaveNoticeUI, AFailedSaveIsToldUntilALaterSaveLands) {
    NoticeWorld w;
    w.world.Tick(0.1);
    EXPECT_FALSE(w.Banner().ActiveSelf()) << "nothing to tell";
    w.status.Failed("/data/progression.dat", "No space left on device");
    w.world.Tick(0.1);
    EXPECT_TRUE(w.Banner().ActiveSelf());
    // The reason is joined into the sentence with its first letter lowered: "No space" becomes "no
    // space".
    EXPECT_EQ(w.Label(), "Progress could not be saved: no space left on device");
    w.status.Written("/data/progression.dat");
    w.world.Tick(0.1);
    EXPECT_FALSE(w.Banner().ActiveSelf());
    EXPECT_EQ(w.notice.Shown(), "");
}

TEST(SaveNoticeUI, ASetAsideSaveIsToldOnceAtTheStartAndThenGoes) {
    NoticeWorld w;
    w.status.SetAside("/data/level.dat", "/data/level.dat.corrupt-20260101T000000Z");
    w.world.Tick(0.1);
    EXPECT_TRUE(w.Banner().ActiveSelf());
    // Only the file name of the kept copy is shown, without its /data/ directory.
    EXPECT_EQ(w.Label(), "Your saved game could not be read and was kept as\nlevel.dat.corrupt-20260101T000000Z");
    // Half-second steps add up to at least NoticeSeconds, on top of the 0.1 already ticked.
    for (double t = 0; t < SaveNoticeUI::NoticeSeconds; t += 0.5) w.world.Tick(0.5);
    EXPECT_FALSE(w.Banner().ActiveSelf());
    w.status.Failed("/data/level.dat", "Permission denied");
    w.world.Tick(0.1);
    EXPECT_EQ(w.Label(), "Progress could not be saved: permission denied") << "a failure later is still told";
}

TEST(SaveNoticeUI, TheBannerSurvivesSceneLoadsAndTakesNoFingers) {
    NoticeWorld w;
    w.world.RegisterScene(1, "Game", [](engine::World&) {});
    w.world.LoadSceneNow(1);
    ASSERT_NE(w.world.FindGameObject("SaveNotice"), nullptr);
    EXPECT_GT(w.world.FindGameObject("SaveNotice")->GetComponent<engine::Canvas>()->sortingOrder, 0) << "above the HUD";
    EXPECT_FALSE(w.Banner().GetComponent<engine::Panel>()->raycastTarget);
}
