// GameTypes: registers every type of the game with the engine's type registry, bases
// first, so content can name components and authored controls can call their methods.
// Calling it again changes nothing; call it before any simulation thread starts.
#pragma once

namespace game {

void RegisterGameTypes();

}  // namespace game
