/*
 * Turns SDL events into touch, key, text, pause and quit callbacks, holding the state that keeps
 * those reports paired and free of repeats. Pump drains SDL's queue through Handle, which converts
 * positions with the sizes last given to SetSurface and passes window events to HandleWindowEvent.
 * Contacts are remembered from down to up, so that losing focus can end them at their last
 * position. Pause and quit are remembered too, and their callbacks run only when that state
 * changes. A callback left empty is skipped, but the state still moves on.
 */
#include "platform/input/InputTranslator.h"

#include <SDL.h>

#include <glm/common.hpp>

#include "platform/input/QuitSignal.h"

namespace platform {

InputTranslator::InputTranslator(InputCallbacks callbacks) : _callbacks(std::move(callbacks)) {}

void InputTranslator::SetSurface(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 each way, since FromWindowPoint divides by the window size.
    _windowSize = glm::max(windowSize, glm::ivec2(1));
    _drawableSize = glm::max(drawableSize, glm::ivec2(1));
}

// Positions are continuous: pixel i covers [i, i + 1), so a window point's centre maps to
// the middle of its pixels, and y counts up from the bottom edge.
glm::vec2 InputTranslator::FromWindowPoint(float x, float y) const {
    // With an 800x600 window and a 1600x1200 drawable the scale is 2: point (10, 0) becomes (21,
    // 1199), the middle of the 2x2 pixels it covers.
    glm::vec2 scale = glm::vec2(_drawableSize) / glm::vec2(_windowSize);
    return {(x + 0.5f) * scale.x, static_cast<float>(_drawableSize.y) - (y + 0.5f) * scale.y};
}

// SDL gives finger positions as 0..1 from the top left, so no half point is added and only y is
// flipped: (0.25, 0.25) on 1600x1200 is (400, 900).
glm::vec2 InputTranslator::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(_drawableSize.x), (1.0f - y) * static_cast<float>(_drawableSize.y)};
}

void InputTranslator::Touch(RawTouch::Kind kind, long long id, glm::vec2 pixel) {
    if (_callbacks.touch) _callbacks.touch(RawTouch{kind, id, pixel.x, pixel.y});
}

void InputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; taking them here would report one finger
            // twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseDown) return;
            _mouseDown = true;
            _mousePosition = FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            Touch(RawTouch::Down, RawTouch::MouseId, _mousePosition);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return;
            _mousePosition = FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Touch(RawTouch::Move, RawTouch::MouseId, _mousePosition);
            return;
        case SDL_MOUSEBUTTONUP:
            // A release that follows a focus loss finds the button already lifted and is dropped,
            // so no second Up goes out.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                return;
            _mouseDown = false;
            _mousePosition = FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            Touch(RawTouch::Up, RawTouch::MouseId, _mousePosition);
            return;
        case SDL_FINGERDOWN: {
            // Finger ids may repeat across devices, so the device is part of the key.
            std::pair<long long, long long> key{event.tfinger.touchId, event.tfinger.fingerId};
            if (_fingerIds.contains(key)) return;
            long long id = _nextFingerId++;
            _fingerIds[key] = id;
            glm::vec2 at = FromNormalised(event.tfinger.x, event.tfinger.y);
            _fingerPositions[id] = at;
            Touch(RawTouch::Down, id, at);
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto found = _fingerIds.find({event.tfinger.touchId, event.tfinger.fingerId});
            if (found == _fingerIds.end()) return;  // began before we looked, or already lifted
            // Copied out first: the erase below invalidates the iterator.
            long long id = found->second;
            glm::vec2 at = FromNormalised(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERUP) {
                _fingerIds.erase(found);
                _fingerPositions.erase(id);
                Touch(RawTouch::Up, id, at);
            } else {
                _fingerPositions[id] = at;
                Touch(RawTouch::Move, id, at);
            }
            return;
        }
        case SDL_KEYDOWN:
            // Holding a key makes SDL repeat it; only the first press counts, so a held F11
            // switches once.
            if (event.key.repeat || !_callbacks.key) return;
            // The console key by position (left of 1), whatever the keyboard layout prints there.
            if (event.key.keysym.scancode == SDL_SCANCODE_GRAVE) _callbacks.key(FrontEndKey::Console);
            if (event.key.keysym.sym == SDLK_F11) _callbacks.key(FrontEndKey::FullScreen);
            if (event.key.keysym.sym == SDLK_F12) _callbacks.key(FrontEndKey::Screenshot);
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                _callbacks.key(FrontEndKey::Enter);
            if (event.key.keysym.sym == SDLK_BACKSPACE) _callbacks.key(FrontEndKey::Backspace);
            if (event.key.keysym.sym == SDLK_ESCAPE) _callbacks.key(FrontEndKey::Escape);
            return;
        case SDL_TEXTINPUT:
            if (_callbacks.text) _callbacks.text(event.text.text);
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            return;
        case SDL_QUIT:
            RequestQuit();
            return;
        default:
            return;
    }
}

void InputTranslator::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            // Runs before UpdatePause, so the Up events reach the callback ahead of the pause.
            LiftAllFingers();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, which ends the minimised state as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (_callbacks.resized) _callbacks.resized();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            RequestQuit();
            break;
        default:
            break;
    }
    UpdatePause();
}

// Minimising often brings both a focus loss and a minimise event: the first pauses, the second
// changes nothing. Resuming waits until both conditions are gone, in whichever order they clear.
void InputTranslator::UpdatePause() {
    bool paused = !_focused || _minimised;
    if (paused == _paused) return;
    // Stored before the callback, so Paused() already gives the new state inside it.
    _paused = paused;
    auto& callback = paused ? _callbacks.pause : _callbacks.resume;
    if (callback) callback();
}

void InputTranslator::LiftAllFingers() {
    if (_mouseDown) {
        _mouseDown = false;
        Touch(RawTouch::Up, RawTouch::MouseId, _mousePosition);
    }
    // The map is being walked while the callback runs, so the callback must not feed finger events
    // back into Handle.
    for (auto& [id, at] : _fingerPositions) Touch(RawTouch::Up, id, at);
    _fingerPositions.clear();
    // With the ids forgotten, later motion or lifting of these fingers is ignored until they touch
    // down again.
    _fingerIds.clear();
}

// Closing the last window makes SDL send a quit event too, and a raised signal stays raised; the
// latch turns them into one callback.
void InputTranslator::RequestQuit() {
    if (_quit) return;
    _quit = true;
    if (_callbacks.quit) _callbacks.quit();
}

void InputTranslator::CheckQuitSignal() {
    if (QuitSignal::Raised()) RequestQuit();
}

void InputTranslator::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Checked after the queue is drained, and also when it was empty, since a signal need not
    // bring an event.
    CheckQuitSignal();
}

}  // namespace platform
