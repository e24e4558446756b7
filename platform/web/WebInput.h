// WebInput: the page's events in, the front end's own events out (InputCallbacks), as
// InputTranslator does for the SDL window.
//  - every touch on the canvas is a finger of its own, several at once; the mouse's left
//    button is one finger (RawTouch::MouseId); positions become drawable pixels, y up
//  - a hidden page (another tab, the phone's home screen) pauses; shown again, it resumes;
//    fingers still down when the page hides are lifted, so none is left stuck
//  - the first tap or click is reported once (`firstGesture`), inside the browser's own
//    event handler: browsers start audio only from there
// The canvas fills the page from its top left corner (the page's own index.html), so the
// mouse's client position is its position on the canvas. Browser build only.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string>

#include "platform/input/InputCallbacks.h"
#include "platform/web/WebCanvas.h"

namespace platform {

class WebInput {
public:
    WebInput(const WebCanvas& canvas, InputCallbacks callbacks, std::function<void()> firstGesture);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    bool Paused() const { return _paused; }

    // Event entry points for the html5 callbacks (and tests of the mapping).
    enum class TouchPhase { Start, Move, End, Cancel };
    void OnTouch(TouchPhase phase, long long browserId, glm::vec2 cssPoint);
    void OnMouse(RawTouch::Kind kind, int button, glm::vec2 cssPoint);
    void OnVisibility(bool hidden);

private:
    glm::vec2 ToPixels(glm::vec2 cssPoint) const;
    void Touch(RawTouch::Kind kind, long long id, glm::vec2 pixel);
    void Gesture();
    void LiftAllFingers();

    const WebCanvas& _canvas;
    InputCallbacks _callbacks;
    std::function<void()> _firstGesture;
    bool _gestureSeen = false;
    bool _mouseDown = false;
    glm::vec2 _mousePosition{0};
    std::map<long long, long long> _fingerIds;        // the browser's touch identifier -> our id
    std::map<long long, glm::vec2> _fingerPositions;  // our id -> last position
    long long _nextFingerId = RawTouch::MouseId + 1;
    bool _paused = false;
};

}  // namespace platform
