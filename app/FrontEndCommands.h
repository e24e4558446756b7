// The commands that open the front end:
//   windcharge play --demo [--size WxH] [--gles] [--data-dir DIR]
//       a window with the front end's demo scene
//   windcharge run --headless --screenshot PATH [--size WxH] [--frames N] [--gles]
//       the same scene rendered off-screen, written as a PNG
#pragma once
#include <string>
#include <vector>

int PlayFrontEndDemo(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args);
