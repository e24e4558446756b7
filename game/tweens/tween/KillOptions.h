// KillOptions: what the tween player does with an entry's tween when it is disabled.
// Stored by number.
#pragma once
#include <cstdint>

namespace game {

enum class KillOptions : std::int32_t {
    Default = 0,                   // nothing: the tween runs on and stays recorded
    KillDontComplete = 1,          // kill it where it is and forget it
    KillComplete = 2,              // complete it, kill it, forget it
    CompleteWithoutCallbacks = 3,  // complete it (a sequence skips its step callbacks), forget it
    CompleteWithCallbacks = 4,     // complete it (a sequence fires its step callbacks), forget it
};

}  // namespace game
