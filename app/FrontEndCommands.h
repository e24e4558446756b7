// The commands that open the front end:
//   windcharge play [--content DIR] [--size WxH] [--gles] [--data-dir DIR] [--full-screen]
//       the game's world in a window
//   windcharge run --headless --screenshot PATH [--size WxH] [--frames N] [--dt S] [--gles] [--content DIR]
//       the play world rendered off-screen, written as a PNG
#pragma once
#include <string>
#include <vector>

int PlayGame(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args);
