/*
 * Translates browser touch, mouse and visibility events into finger events, pause and resume for
 * the callbacks. Static handlers unpack each html5 event and pass it to an On... method of the
 * object given as user data; these convert the position, update the finger and mouse state, and
 * then report. A Move or Up is reported just for a finger or button whose Down was recorded, and
 * hiding the page ends whatever is still down. The canvas is held by reference and must outlive
 * this object, whose destructor reads its selector.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <glm/common.hpp>

namespace platform {
namespace {

EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    WebInput::TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::TouchPhase::Start
                                 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::TouchPhase::Move
                                 : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::TouchPhase::End
                                                                      : WebInput::TouchPhase::Cancel;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are merely resting; without this test, one finger's
        // event would be applied to the others too.
        if (!touch.isChanged) continue;
        // Touch positions are relative to the canvas, whereas the mouse handler passes window
        // positions.
        input->OnTouch(phase, touch.identifier, {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)});
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events from a touch
}

EM_BOOL MouseEvent(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    RawTouch::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? RawTouch::Down
                          : type == EMSCRIPTEN_EVENT_MOUSEUP ? RawTouch::Up
                                                             : RawTouch::Move;
    input->OnMouse(kind, event->button, {static_cast<float>(event->clientX), static_cast<float>(event->clientY)});
    // Just the press is consumed. Moves and releases are heard on the whole window, so the rest of
    // the page still gets its default handling of them.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL VisibilityEvent(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<WebInput*>(user)->OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(const WebCanvas& canvas, InputCallbacks callbacks, std::function<void()> firstGesture)
    : _canvas(canvas), _callbacks(std::move(callbacks)), _firstGesture(std::move(firstGesture)) {
    const char* target = _canvas.Selector().c_str();
    // The browser side keeps the raw `this`, so the object must stay at its address until the
    // destructor unregisters it.
    emscripten_set_touchstart_callback(target, this, EM_TRUE, TouchEvent);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, TouchEvent);
    emscripten_set_touchend_callback(target, this, EM_TRUE, TouchEvent);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, TouchEvent);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, MouseEvent);
    // Moves and the release are heard on the whole window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseEvent);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, VisibilityEvent);
}

WebInput::~WebInput() {
    const char* target = _canvas.Selector().c_str();
    // A null callback removes the handler for that target. Each registration in the constructor
    // needs its counterpart here, or a later event would reach a destroyed object.
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// Positions are continuous: a CSS point covers `ratio` device pixels, and y counts up
// from the bottom edge of the drawing buffer.
glm::vec2 WebInput::ToPixels(glm::vec2 cssPoint) const {
    // At least 1 in each direction, so a canvas with no box does not divide by zero.
    glm::vec2 css = glm::max(_canvas.CssSize(), glm::vec2(1));
    // Uses the real buffer size, not the pixel ratio, because the buffer was rounded to whole
    // pixels.
    glm::vec2 scale = glm::vec2(_canvas.DrawableSize()) / css;
    // With a 400 x 300 box and an 800 x 600 buffer, the point (100, 50) becomes (200, 500).
    return {cssPoint.x * scale.x, static_cast<float>(_canvas.DrawableSize().y) - cssPoint.y * scale.y};
}

void WebInput::Touch(RawTouch::Kind kind, long long id, glm::vec2 pixel) {
    if (_callbacks.touch) _callbacks.touch(RawTouch{kind, id, pixel.x, pixel.y});
}

// Browsers count a touch's end or a mouse press as the user's gesture that may start audio
// (a touch's start is not one).
void WebInput::Gesture() {
    if (_gestureSeen) return;
    // Set before the call, so a callback that leads back here cannot run it twice.
    _gestureSeen = true;
    if (_firstGesture) _firstGesture();
}

// Gives each touch an id of its own from a rising counter, because browsers may reuse an
// identifier once its finger lifts. Start adds an entry to both maps, Move updates the position,
// and End and Cancel remove both entries.
void WebInput::OnTouch(TouchPhase phase, long long browserId, glm::vec2 cssPoint) {
    glm::vec2 pixel = ToPixels(cssPoint);
    auto found = _fingerIds.find(browserId);
    if (phase == TouchPhase::Start) {
        if (found != _fingerIds.end()) return;  // a start the browser repeated
        long long id = _nextFingerId++;
        _fingerIds.emplace(browserId, id);
        _fingerPositions[id] = pixel;
        Touch(RawTouch::Down, id, pixel);
        return;
    }
    if (found == _fingerIds.end()) return;  // began before we listened, or already lifted
    long long id = found->second;
    if (phase == TouchPhase::Move) {
        _fingerPositions[id] = pixel;
        Touch(RawTouch::Move, id, pixel);
        return;
    }
    // The id was copied above, as erasing invalidates `found`. Both maps are updated before Up is
    // reported, so the callback sees the finger already gone.
    _fingerIds.erase(found);
    _fingerPositions.erase(id);
    Touch(RawTouch::Up, id, pixel);
    // A cancelled touch lifts the finger but does not count as a gesture.
    if (phase == TouchPhase::End) Gesture();
}

void WebInput::OnMouse(RawTouch::Kind kind, int button, glm::vec2 cssPoint) {
    // Moves pass whatever the button field says, since it describes presses and releases, not
    // movement.
    if (button != 0 && kind != RawTouch::Move) return;  // the left button only
    glm::vec2 pixel = ToPixels(cssPoint);
    switch (kind) {
        case RawTouch::Down:
            if (_mouseDown) return;
            _mouseDown = true;
            _mousePosition = pixel;
            // Comes before Down is reported, so whatever the first gesture starts is running when
            // the press arrives.
            Gesture();
            Touch(RawTouch::Down, RawTouch::MouseId, pixel);
            return;
        case RawTouch::Move:
            if (!_mouseDown) return;
            _mousePosition = pixel;
            Touch(RawTouch::Move, RawTouch::MouseId, pixel);
            return;
        case RawTouch::Up:
            // Releases come from the whole window, so one whose press began outside the canvas
            // ends here.
            if (!_mouseDown) return;
            _mouseDown = false;
            Touch(RawTouch::Up, RawTouch::MouseId, pixel);
            return;
    }
}

void WebInput::OnVisibility(bool hidden) {
    // Drops repeated notices, so pause and resume alternate.
    if (hidden == _paused) return;
    _paused = hidden;
    if (hidden) {
        // Lifts come before the pause, so the receiver gets every Up while it is still running.
        LiftAllFingers();
        if (_callbacks.pause) _callbacks.pause();
    } else if (_callbacks.resume) {
        _callbacks.resume();
    }
}

void WebInput::LiftAllFingers() {
    if (_mouseDown) {
        _mouseDown = false;
        // No browser event supplies a position here, so the last one recorded is used.
        Touch(RawTouch::Up, RawTouch::MouseId, _mousePosition);
    }
    // Works on a copy with the maps already cleared, so a callback that changes them cannot
    // disturb the loop. The browser's own end for these touches then finds no entry, and OnTouch
    // ignores it instead of reporting a second Up.
    auto fingers = _fingerPositions;
    _fingerIds.clear();
    _fingerPositions.clear();
    for (const auto& [id, position] : fingers) Touch(RawTouch::Up, id, position);
}

}  // namespace platform
