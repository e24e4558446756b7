// Time: the world's clocks as the game reads them.
//  - Time(): scaled game clock in seconds (stops while TimeScale is 0)
//  - DeltaTime(): scaled duration of the current frame
//  - UnscaledDeltaTime(), UnscaledTime(): the same without the time scale
//  - RealtimeSinceStartup(): real seconds since the world started
//  - UtcNow(): the wall clock
#pragma once
#include <cstdint>

#include "engine/core/Clock.h"

namespace engine {

class Time {
public:
    float TimeNow() const { return static_cast<float>(_time); }
    double TimeAsDouble() const { return _time; }
    float DeltaTime() const { return static_cast<float>(_deltaTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    double UnscaledTimeAsDouble() const { return _unscaledTime; }
    float RealtimeSinceStartup() const { return static_cast<float>(_realtime); }
    double RealtimeAsDouble() const { return _realtime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    std::int64_t FrameCount() const { return _frameCount; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    DateTime UtcNow() const { return _wallClock->UtcNow(); }
    const WallClock& GetWallClock() const { return *_wallClock; }

    // Advances every clock by one frame of `unscaledDt` real seconds.
    void Advance(double unscaledDt, double realtimeNow) {
        if (unscaledDt < 0) unscaledDt = 0;
        _unscaledDeltaTime = unscaledDt;
        _deltaTime = unscaledDt * _timeScale;
        _time += _deltaTime;
        _unscaledTime += unscaledDt;
        _realtime = realtimeNow;
        ++_frameCount;
    }

    void SetWallClock(const WallClock* clock) { _wallClock = clock; }

private:
    double _time = 0;
    double _deltaTime = 0;
    double _unscaledDeltaTime = 0;
    double _unscaledTime = 0;
    double _realtime = 0;
    float _timeScale = 1;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = -1;  // -1: as fast as the platform allows
    const WallClock* _wallClock = nullptr;
};

}  // namespace engine
