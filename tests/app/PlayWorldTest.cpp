/*
 * Drives a play world without a window or GPU and checks what the player would notice. The input
 * tests feed raw touches in, advance the world with Tick so that fingers and UI handle them, then
 * read two records: the haptic pulses the demo button sends on a click, and whether each finger
 * that went down was over the UI. The last test writes a small content folder and checks which
 * scene the world made from it starts with.
 */
#include "app/PlayWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DemoWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/Fingers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "platform/input/RawTouch.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

// The demo world with its front-end wiring, minus the GPU: only the finger and UI paths.
class PlayWorldInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::DemoWorld::Build(world);
        engine::Screen::SetSize(world, screen);
        app::ConnectFingersToUi(world);
        pulses = &world.Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();
        // Adds one entry per finger that goes down, so comparing overUi with a one-element vector
        // checks the number of fingers as well as the flag.
        world.Get<engine::Fingers>().AddDownListener(
            [this](const engine::Finger& f) { overUi.push_back(f.IsOverGui()); });
        world.Tick(1.0 / 60);
    }
    glm::vec2 ButtonCentre() {
        return world.FindGameObject("PulseButton")->GetComponent<engine::RectTransform>()->ScreenRect(screen).Center();
    }
    // Ticks between Down and Up so that the press and the release reach the world in separate
    // frames.
    void Tap(long long id, glm::vec2 at) {
        app::FeedTouch(world, {platform::RawTouch::Down, id, at.x, at.y});
        world.Tick(1.0 / 60);
        app::FeedTouch(world, {platform::RawTouch::Up, id, at.x, at.y});
        world.Tick(1.0 / 60);
    }

    glm::vec2 screen{1280, 720};
    engine::World world;
    // Not owned here: it points at the backend that UseBackend returned, so it is of use only
    // while world keeps that backend.
    engine::RecordingHapticsBackend* pulses = nullptr;
    std::vector<bool> overUi;
};

TEST_F(PlayWorldInputTest, AMouseTapOnTheButtonClicksItAndReportsAFingerOverTheUi) {
    Tap(platform::RawTouch::MouseId, ButtonCentre());
    ASSERT_EQ(pulses->Pulses().size(), 1u) << "the demo button pulses on click";
    EXPECT_EQ(overUi, std::vector<bool>{true});
}

TEST_F(PlayWorldInputTest, ATapOnTheWorldIsAFingerNotOverTheUiAndClicksNothing) {
    // The middle of the 1280x720 screen, away from the button.
    Tap(3, {640, 360});
    EXPECT_TRUE(pulses->Pulses().empty());
    EXPECT_EQ(overUi, std::vector<bool>{false});
}

TEST_F(PlayWorldInputTest, ReleasingAwayFromTheButtonIsNoClick) {
    glm::vec2 at = ButtonCentre();
    app::FeedTouch(world, {platform::RawTouch::Down, 0, at.x, at.y});
    world.Tick(1.0 / 60);
    // Move and Up are fed with no tick between them, so one frame must handle both and still see
    // that the finger left the button.
    app::FeedTouch(world, {platform::RawTouch::Move, 0, 640, 360});
    app::FeedTouch(world, {platform::RawTouch::Up, 0, 640, 360});
    world.Tick(1.0 / 60);
    EXPECT_TRUE(pulses->Pulses().empty());
}

}  // namespace

namespace {

TEST(MakePlayWorldTest, PlaysTheContentsFirstSceneAndTheDemoOnlyWithoutScenes) {
    testing_support::TempFolder folder;
    auto write = [&](const std::string& path, const std::string& text) {
        testing_support::WriteFile(folder.Path(), path, text);
    };
    write("scenes.json", R"({"$type": "SceneList", "Scenes": ["scenes/Field.json"]})");
    write("scenes/Field.json", R"({"$type": "Scene", "objects": [{"name": "Marker"}]})");
    auto content = app::LoadPlayContent(folder.Path());
    auto world = app::MakePlayWorld(*content, {});
    EXPECT_EQ(world->ActiveSceneName(), "Field");
    EXPECT_NE(world->FindGameObject("Marker"), nullptr);
    EXPECT_EQ(world->FindGameObject("HUD"), nullptr);

    // Reuses the folder with an empty scene list and no scene files. The content is loaded anew,
    // so this world gets its scene from the fallback alone.
    write("scenes.json", R"({"$type": "SceneList", "Scenes": []})");
    std::filesystem::remove_all(folder.Path() / "scenes");
    auto empty = app::LoadPlayContent(folder.Path());
    auto demo = app::MakePlayWorld(*empty, {});
    EXPECT_EQ(demo->ActiveSceneName(), "Demo");
    EXPECT_NE(demo->FindGameObject("HUD"), nullptr);
}

}  // namespace
