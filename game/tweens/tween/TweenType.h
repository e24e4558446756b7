// TweenType: the kind of one step of a sequence entry. Stored by number; the spelling
// AppendInverval is the authored one and stays.
#pragma once
#include <cstdint>

namespace game {

enum class TweenType : std::int32_t {
    Append = 0,           // the step's tween at the end
    Join = 1,             // the step's tween together with the one placed last
    Insert = 2,           // the step's tween at InsertTime
    AppendCallback = 3,   // a call of the step's Callback at the end
    InsertCallback = 4,   // a call of the step's Callback at InsertTime
    AppendInverval = 5,   // a wait of IntervalTime at the end
    PrependInterval = 6,  // a wait of IntervalTime at the beginning, moving everything placed later
};

}  // namespace game
