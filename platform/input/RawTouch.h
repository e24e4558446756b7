// RawTouch: one finger event as the front end reports it, before the engine's finger
// feed turns it into fingers. Positions are drawable pixels from the bottom left (y up).
// The mouse is one finger (id MouseId); each touchscreen contact gets its own id from
// down to up, never reused while the program runs.
#pragma once

namespace platform {

struct RawTouch {
    enum Kind { Down, Move, Up } kind;
    long long id;
    float x, y;

    static constexpr long long MouseId = 0;
};

}  // namespace platform
