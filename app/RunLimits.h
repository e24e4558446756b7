// RunLimits: how long and how finely a run may be asked to play, wherever the length or
// the step comes from (the command line, a script, a recording). A value beyond them
// would never end, or overflow the frame count, so it is refused where it is read.
#pragma once
#include <cstdint>

namespace app::RunLimits {

constexpr double kMinStep = 1e-4;  // seconds of one fixed frame step
constexpr double kMaxStep = 10;
constexpr double kMaxSeconds = 1e7;               // of game time in one run, wait or hold (about 116 days)
constexpr std::int64_t kMaxFrames = 100'000'000;  // frames of one run

}  // namespace app::RunLimits
