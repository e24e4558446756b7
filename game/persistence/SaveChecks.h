// SaveChecks: a loaded record against what the game itself can write. A file that parses
// but holds values no game wrote (a windmill twice on one point, a locked station holding
// charge, a negative level number) is damage: a SaveFormatError naming the value, and the
// file is set aside. A single top-level value out of range while the rest is sound falls
// back alone, with a warning. Messages speak of the game's things (levels, stations,
// prices), not of fields. What depends on the level's content (how many stations it has,
// its highest windmill) is checked where the level is built.
#pragma once
#include <string>

namespace game {

struct LevelSaveData;
struct ProgressionSaveData;

void CheckLoaded(LevelSaveData& record, const std::string& path);
void CheckLoaded(ProgressionSaveData& record, const std::string& path);

}  // namespace game
