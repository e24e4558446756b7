// GameConsoleCommands: the developer console's commands on the game being played, through
// the game's own operations: "restart" (LevelController::RestartLevel), "skip"
// (SkipLevel), "fail" (raises LevelFailEvent), "shake [STRENGTH [SECONDS]]" (raises
// ShakeCameraEvent) and "currency N" (LevelController::AddCurrency). On a world that plays
// no level they answer so and change nothing.
#pragma once

namespace engine {
class World;
}

namespace app {

void RegisterGameConsoleCommands(engine::World& world);

}  // namespace app
