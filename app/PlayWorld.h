// PlayWorld: the world `windcharge play` and `windcharge run` show, and its wiring to the
// front end. The world plays the content's first scene; while the content has no scenes it
// plays the engine-only demo world (DemoWorld).
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/World.h"

namespace engine {
class AssetDatabase;
}
namespace platform {
class WorldRenderer;
struct RawTouch;
}  // namespace platform

namespace app {

// The player's data folder under the per-user data home (engine::DataFolder::Resolve).
inline constexpr std::string_view kDataFolderName = "windcharge";

// The game's types registered, then the content (embedded, or a folder) loaded and checked.
std::unique_ptr<engine::AssetDatabase> LoadPlayContent(const std::optional<std::filesystem::path>& folder);

// With the save notice (SaveNoticeUI) over the content's first scene.
std::unique_ptr<engine::World> MakePlayWorld(const engine::AssetDatabase& content, engine::WorldOptions options);
// At quit: a save that could not be written says so on standard error (the run still ends well).
void ReportUnsavedProgress(const engine::World& world);

// True once the game's scene has replaced the loader's and its level is loaded with the
// HUD shown, or when the world plays no level at all (the demo world, a plain scene): a
// script or a default screenshot starts from here.
bool LevelReady(engine::World& world);

// The fingers' over-UI flag from the UI's hit test, and haptic pulses shown as the
// renderer's on-screen cue.
void ConnectFrontEnd(engine::World& world, platform::WorldRenderer& renderer);
// The first half of that: the fingers' over-UI flag from UiSystem::IsPointerOverUI.
void ConnectFingersToUi(engine::World& world);

// Sound through the default sound device; with none, the game plays on silently after
// one warning.
void ConnectSoundDevice(engine::World& world);

// One finger event from the window: into the world's finger feed (the mouse is finger 0),
// and a press or release on the UI under it.
void FeedTouch(engine::World& world, const platform::RawTouch& touch);

}  // namespace app
