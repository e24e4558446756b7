// PlayOptions: when an entry of the tween player starts by itself. Stored by number.
#pragma once
#include <cstdint>

namespace game {

enum class PlayOptions : std::int32_t {
    DontPlay = 0,       // never: only through PlayAll or PlayNamed
    PlayOnEnabled = 1,  // each time the player is enabled
    PlayOnAwake = 2,    // once, when the player is created
    PlayOnStart = 3,    // once, before the player's first frame
};

}  // namespace game
