// InputTranslator: SDL events in, the front end's own events out, through callbacks.
//  - the mouse (left button) is one finger; touchscreen contacts are fingers of their own;
//    positions become drawable pixels with y up from the bottom
//  - losing focus or minimising pauses; getting both back resumes (each reported once);
//    fingers still down when the window loses focus are lifted, so none is left stuck
//  - closing the window, and SIGINT / SIGTERM (QuitSignal), quit (reported once)
//  - the backquote key (console), F11 (full screen) and F12 (screenshot) are key events
//  - typed text (UTF-8) is reported for the console
//  - a new window size is reported so the caller can resize its buffers
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <utility>

#include "platform/input/InputCallbacks.h"
#include "platform/input/RawTouch.h"

union SDL_Event;

namespace platform {

class InputTranslator {
public:
    explicit InputTranslator(InputCallbacks callbacks);

    // The window's size in points and its drawable size in pixels, for mapping positions.
    void SetSurface(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    void Handle(const SDL_Event& event);
    // Reads every pending SDL event and the quit signal flag.
    void Pump();
    void CheckQuitSignal();

    bool Paused() const { return _paused; }
    bool QuitRequested() const { return _quit; }

private:
    void HandleWindowEvent(const SDL_Event& event);
    void Touch(RawTouch::Kind kind, long long id, glm::vec2 pixel);
    glm::vec2 FromWindowPoint(float x, float y) const;
    glm::vec2 FromNormalised(float x, float y) const;
    void UpdatePause();
    void LiftAllFingers();
    void RequestQuit();

    InputCallbacks _callbacks;
    glm::ivec2 _windowSize{1};
    glm::ivec2 _drawableSize{1};
    bool _mouseDown = false;
    glm::vec2 _mousePosition{0};
    std::map<std::pair<long long, long long>, long long> _fingerIds;  // (device, finger) -> our id
    std::map<long long, glm::vec2> _fingerPositions;                  // our id -> last position
    long long _nextFingerId = RawTouch::MouseId + 1;
    bool _focused = true;
    bool _minimised = false;
    bool _paused = false;
    bool _quit = false;
};

}  // namespace platform
