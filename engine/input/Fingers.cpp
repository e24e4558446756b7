/*
 * Turns raw touch events into Finger objects and reports them to listeners once per frame, in the
 * world's input phase. Update first applies the frame's events to the fingers, then reports each
 * finger as Down, Update and Up as its flags say, and last drops lifted fingers and removed
 * listeners. Handlers may add or remove listeners during a report: additions wait in _joining and
 * removals are just marked, so the list being walked never changes its length.
 */
#include "engine/input/Fingers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Fingers::Fingers(World& world) : _world(world) {
    _phaseToken = _world.AddPhaseHandler(FramePhase::Input, [this] { Update(); });
}

// The phase handler captures this, so it must not outlive the object.
Fingers::~Fingers() { _world.RemovePhaseHandler(_phaseToken); }

// The returned token is what RemoveListener takes. A listener added from inside a handler joins
// when that report ends, so it can still hear later reports of the same frame.
int Fingers::Add(Kind kind, Handler handler) {
    if (!handler) throw std::invalid_argument("Fingers: a listener needs a handler");
    int token = _nextToken++;
    (_reporting ? _joining : _listeners).push_back({token, kind, std::move(handler)});
    return token;
}

void Fingers::RemoveListener(int token) {
    // Marked, not erased, so a report in progress keeps its place in the list.
    for (Listener& l : _listeners)
        if (l.token == token) l.token = 0;
    // Report does not walk _joining, so entries there can be erased at once.
    std::erase_if(_joining, [token](const Listener& l) { return l.token == token; });
}

void Fingers::SetReferenceDensity(float dotsPerInch) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dotsPerInch > 0) || !std::isfinite(dotsPerInch))
        throw std::invalid_argument("Fingers: reference density " + std::to_string(dotsPerInch) + " is not positive");
    _referenceDensity = dotsPerInch;
}

void Fingers::SetScreenDensity(float dotsPerInch) {
    if (!(dotsPerInch >= 0) || !std::isfinite(dotsPerInch))
        throw std::invalid_argument("Fingers: screen density " + std::to_string(dotsPerInch) + " is negative");
    _screenDensity = dotsPerInch;
}

// The pointers stay owned by this object, and one to a lifted finger is valid until the end of the
// Update that reports its Up.
std::vector<const Finger*> Fingers::ActiveFingers() const {
    std::vector<const Finger*> out;
    for (auto& f : _fingers) out.push_back(f.get());
    return out;
}

Finger* Fingers::Touching(int id) {
    for (auto& f : _fingers)
        if (f->_index == id && !f->_up) return f.get();
    return nullptr;
}

void Fingers::Update() {
    for (auto& f : _fingers) {
        // Saved before the events are applied, so the delta spans the whole frame: from x = 10,
        // moves to 14 and then 20 give 10.
        f->_last = f->_position;
        f->_down = false;
    }
    _feed.TakeInto(_events);
    // Every event is applied before any report, so handlers see the frame's final positions, and a
    // touch that goes down and up within one frame still gets Down, Update and Up.
    for (const TouchEvent& event : _events) Apply(event);
    _events.clear();

    float factor = DensityFactor();
    // Index loop: fingers are only added by Apply, never during reports.
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        Finger& finger = *_fingers[i];
        finger._densityFactor = factor;
        finger._overGui = _hitTest && _hitTest(finger._position);
        if (finger._down) {
            // Tested at the start position, since a move in the same frame may already have
            // shifted the finger.
            finger._startedOverGui = _hitTest && _hitTest(finger._start);
            Report(Kind::Down, finger);
        }
        Report(Kind::Update, finger);
        if (finger._up) Report(Kind::Up, finger);
    }
    // Lifted fingers are kept until here because their Up report needs them.
    std::erase_if(_fingers, [](const std::unique_ptr<Finger>& f) { return f->_up; });
    std::erase_if(_listeners, [](const Listener& l) { return l.token == 0; });
}

// A finger lifted earlier in this frame is not touching any more, so its id can go
// down again at once, as a new finger.
void Fingers::Apply(const TouchEvent& event) {
    Finger* finger = Touching(event.id);
    switch (event.phase) {
        case TouchPhase::Down:
            if (finger) {
                Log::Warning("Fingers: touch " + std::to_string(event.id) + " went down while down; taken as a move");
                // The start position and Down flag stay as they were, so the touch carries on as
                // one finger.
                finger->_position = event.position;
                return;
            }
            _fingers.push_back(std::make_unique<Finger>());
            finger = _fingers.back().get();
            finger->_index = event.id;
            finger->_position = finger->_start = finger->_last = event.position;
            finger->_down = true;
            return;
        case TouchPhase::Move:
        case TouchPhase::Up:
            if (!finger) {
                Log::Warning("Fingers: touch " + std::to_string(event.id) +
                             (event.phase == TouchPhase::Up ? " went up" : " moved") + " without going down; ignored");
                return;
            }
            finger->_position = event.position;
            if (event.phase == TouchPhase::Up) finger->_up = true;
            return;
    }
}

void Fingers::Report(Kind kind, const Finger& finger) {
    _reporting = true;
    // The destructor clears the flag and admits the waiting listeners even when a handler throws.
    struct Done {
        Fingers& fingers;
        ~Done() {
            fingers._reporting = false;
            for (Listener& l : fingers._joining) fingers._listeners.push_back(std::move(l));
            fingers._joining.clear();
        }
    } done{*this};
    for (Listener& listener : _listeners)
        if (listener.token != 0 && listener.kind == kind) listener.handler(finger);
}

}  // namespace engine
