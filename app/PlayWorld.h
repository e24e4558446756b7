// PlayWorld: the world `windcharge play` and `windcharge run` show, and its wiring to the
// front end. The world plays the content's first scene; while the content has no scenes it
// plays the engine-only demo world (DemoWorld).
#pragma once
#include <memory>

#include "engine/core/World.h"

namespace engine {
class AssetDatabase;
}
namespace platform {
class WorldRenderer;
}

namespace app {

std::unique_ptr<engine::World> MakePlayWorld(const engine::AssetDatabase& content, engine::WorldOptions options);

// The fingers' over-UI flag from the UI's hit test, and haptic pulses shown as the
// renderer's on-screen cue.
void ConnectFrontEnd(engine::World& world, platform::WorldRenderer& renderer);

}  // namespace app
