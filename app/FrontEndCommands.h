// The commands that open the front end:
//   windcharge play [--content DIR] [--size WxH] [--gles] [--data-dir DIR] [--full-screen] [--record FILE]
//       the game's world in a window
//   windcharge run --headless [--script FILE] [--frames N | --seconds S] [--seed N] [--dt S]
//                  [--data-dir DIR] [--content DIR] [--dump FILE] [--record FILE] [--replay FILE]
//                  [--screenshot PATH [--size WxH] [--gles] [--console]]
//       the play world with no window, driven by a script; the state as JSON, the last frame as a PNG
//       (returns 2 for a script with an error, before the run)
#pragma once
#include <string>
#include <vector>

int PlayGame(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args);
