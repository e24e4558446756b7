// IdlePacer: how often a window left alone is drawn. A player who has not touched the game
// for a while is not watching it closely (or not at all: a window in the background), so
// after `settle` seconds with no input the frames come at `idleRate` instead of the full
// rate; any input brings the full rate back at once. The world steps by the real time
// between frames either way, so the game's clock keeps its pace; only drawing is saved.
#pragma once

namespace platform {

class IdlePacer {
public:
    static constexpr double DefaultSettle = 5;
    static constexpr int DefaultIdleRate = 10;

    explicit IdlePacer(double settle = DefaultSettle, int idleRate = DefaultIdleRate)
        : _settle(settle), _idleRate(idleRate) {}

    // A touch, key, text or resize at `now` (seconds, any monotonic origin).
    void Input(double now) { _lastInput = now; }
    bool Idle(double now) const { return now - _lastInput >= _settle; }
    // The frame rate to hold now: `activeRate` (<= 0: unlimited) while the player is about,
    // else the idle rate, never faster than the active one.
    int FrameRate(double now, int activeRate) const;

private:
    double _settle;
    int _idleRate;
    double _lastInput = 0;
};

}  // namespace platform
