// The commands that open the front end (their options: app/Usage.cpp, `windcharge --help`):
//   play  the game's world in a window
//   run   the play world with no window, driven by a script; the state as JSON, the last
//         frame as a PNG (returns 2 for a script or recording with an error, before the run)
#pragma once
#include <string>
#include <vector>

int PlayGame(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args);
