// Finger: one touch, the same object from the frame it went down to the frame it went
// up (after which it is gone). Screen positions are pixels, origin bottom-left, y up.
#pragma once
#include <glm/glm.hpp>

namespace engine {

class Finger {
public:
    // The touch's id as the feed gave it (the mouse is 0).
    int Index() const { return _index; }
    glm::vec2 ScreenPosition() const { return _position; }
    glm::vec2 StartScreenPosition() const { return _start; }
    // Where it was at the previous frame's report (the start, in its first frame).
    glm::vec2 LastScreenPosition() const { return _last; }
    glm::vec2 ScreenDelta() const { return _position - _last; }
    // A screen control lies under the current position (the UI's hit test).
    bool IsOverGui() const { return _overGui; }
    // A screen control lay under the position where it went down.
    bool StartedOverGui() const { return _startedOverGui; }
    // Went down, or lifted, in this frame.
    bool Down() const { return _down; }
    bool Up() const { return _up; }

    // Pixels between the current and the start position.
    float ScreenDistance() const { return glm::distance(_position, _start); }
    // The same, times the density factor (Fingers::DensityFactor), so a threshold means
    // the same physical distance on every screen.
    float ScaledDistance() const { return ScreenDistance() * _densityFactor; }

private:
    friend class Fingers;
    int _index = 0;
    glm::vec2 _position{0};
    glm::vec2 _start{0};
    glm::vec2 _last{0};
    bool _overGui = false;
    bool _startedOverGui = false;
    bool _down = false;
    bool _up = false;
    float _densityFactor = 1;
};

}  // namespace engine
