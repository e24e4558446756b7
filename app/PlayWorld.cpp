/*
 * Builds the world that is played and ties it to the window's input, renderer and sound device.
 * The content is loaded first and its scenes are registered in a new world, which starts scene 0;
 * the Connect functions then attach the front end to services held by that world. After that,
 * touches flow in through FeedTouch, which passes them to the finger feed and the UI. What is
 * attached stays with the world, so whatever it refers to has to live as long.
 */
#include "app/PlayWorld.h"

#include <cstdio>

#include <fmt/format.h>
#include "app/ContentSelection.h"
#include "app/DemoWorld.h"

#include "engine/audio/Audio.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/haptics/DesktopHapticsBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Fingers.h"
#include "engine/io/SaveStatus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/frame/GameSceneLoader.h"
#include "game/levels/LevelController.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SaveNoticeUI.h"
#include "platform/PlatformError.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/input/RawTouch.h"
#include "platform/render/WorldRenderer.h"

using namespace game;

namespace app {

// The types are registered before the database is built, because building it loads assets of those
// types.
std::unique_ptr<engine::AssetDatabase> LoadPlayContent(const std::optional<std::filesystem::path>& folder) {
    RegisterGameTypes();
    auto source = OpenContent(folder);
    return std::make_unique<engine::AssetDatabase>(*source);
}

bool LevelReady(engine::World& world) {
    if (world.FindObjectOfType<GameSceneLoader>()) return false;  // the game's scene is still to come
    const auto* levels = world.FindObjectOfType<LevelController>();
    if (!levels) return true;
    // A controller without a facade has not built its level yet, so the caller has to ask again
    // later.
    if (!levels->LevelFacade()) return false;
    const auto* hud = world.FindObjectOfType<IngameUI>();  // a scene may play a level with no HUD
    const engine::RectTransform* panel = hud ? hud->ParentPanel() : nullptr;
    // With a HUD, its panel must exist and be active along with its parents; a missing panel
    // counts as not ready.
    return !hud || (panel && panel->GetGameObject().ActiveInHierarchy());
}

std::unique_ptr<engine::World> MakePlayWorld(const engine::AssetDatabase& content, engine::WorldOptions options) {
    auto world = std::make_unique<engine::World>(std::move(options));
    content.RegisterScenes(*world);
    // Content without scenes leaves index 0 free, and the demo takes it, so the load below works
    // the same in both cases.
    if (content.Get<engine::SceneList>(engine::AssetDatabase::kSceneList)->Scenes.empty())
        world->RegisterScene(0, "Demo", [](engine::World& w) { DemoWorld::Build(w); });
    // Before the scenes: a save set aside while the game scene starts is told from its first frame.
    SaveNoticeUI::Create(*world);
    world->LoadSceneNow(0);
    return world;
}

// Does nothing for a world that has no SaveStatus. Call it after the world has quit, so that the
// last save is counted, and before the world is destroyed.
void ReportUnsavedProgress(const engine::World& world) {
    const auto* status = world.TryGet<engine::SaveStatus>();
    if (status && status->HasFailure())
        std::fprintf(stderr, "windcharge: progress could not be saved: %s\n", status->FailureReason().c_str());
}

void ConnectFingersToUi(engine::World& world) {
    engine::World* w = &world;
    world.Get<engine::Fingers>().SetUiHitTest(
        [w](glm::vec2 point) { return w->Get<engine::UiSystem>().IsPointerOverUI(point); });
}

// The haptics callback keeps a reference to the renderer, so the renderer must outlive the world's
// use of it; PlayGame declares the renderer before the world for that order of destruction.
void ConnectFrontEnd(engine::World& world, platform::WorldRenderer& renderer) {
    ConnectFingersToUi(world);
    world.Get<engine::Haptics>().UseBackend<engine::DesktopHapticsBackend>(
        [&renderer](const engine::HapticPulse& pulse) { renderer.ShowHapticCue(pulse); });
}

// If opening the device throws, SetBackend is never reached and the world keeps the backend it
// had. Only PlatformError is handled; other exceptions pass to the caller.
void ConnectSoundDevice(engine::World& world) {
    try {
        world.Get<engine::Audio>().SetBackend(platform::OpenAlAudioBackend::OpenDevice());
    } catch (const platform::PlatformError& e) {
        engine::Log::Warning(fmt::format("{}; the game plays on without sound", e.what()));
    }
}

// Feed and UI get the same id for a finger, which lets a release be matched to its press. The feed
// is told first in both cases. Moves go to the feed alone.
void FeedTouch(engine::World& world, const platform::RawTouch& touch) {
    auto& feed = world.Get<engine::Fingers>().Feed();
    auto& ui = world.Get<engine::UiSystem>();
    int id = static_cast<int>(touch.id);
    glm::vec2 at{touch.x, touch.y};
    switch (touch.kind) {
        case platform::RawTouch::Down:
            feed.Down(id, at);
            ui.PointerDown(id, at);
            break;
        case platform::RawTouch::Move:
            feed.Move(id, at);
            break;
        case platform::RawTouch::Up:
            feed.Up(id, at);
            ui.PointerUp(id, at);
            break;
    }
}

}  // namespace app
