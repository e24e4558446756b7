/*
 * Runs coroutines for behaviours, from their start to their end. Start moves a routine's frame
 * into a slot and resumes it at once; each awaiter then queues the slot's index and generation,
 * either for the next frame or in the timed heap. RunDue takes entries out of both queues and
 * resumes the ones that still match a live slot. Stopping a routine therefore never searches the
 * queues: Finish changes the generation and the old entries are dropped when their turn comes.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Min-heap on (due, order): the earliest due first, ties in scheduling order.
struct LaterFirst {
    // The standard heap functions keep the greatest element in front, so the comparison is
    // reversed to bring the earliest due there.
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

}  // namespace

void Wait::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->ScheduleWait(handle.promise().slot, seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->ScheduleNextFrame(handle.promise().slot);
}

// Frames still suspended are destroyed directly, without going through Finish, so the owners'
// lists are not touched.
RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : _slots)
        if (slot.handle) slot.handle.destroy();
}

std::uint32_t RoutineScheduler::AllocateSlot() {
    if (!_free.empty()) {
        auto index = _free.back();
        _free.pop_back();
        return index;
    }
    _slots.emplace_back();
    return static_cast<std::uint32_t>(_slots.size() - 1);
}

// The routine runs up to its first suspension inside this call, so the returned handle may already
// be stale if it finished. An exception thrown in that first stretch leaves through Start.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto index = AllocateSlot();
    Slot& slot = _slots[index];
    slot.handle = handle;
    slot.owner = &owner;
    if (++slot.generation == 0) slot.generation = 1;
    slot.executing = false;
    slot.stopRequested = false;
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    ++_live;
    RoutineHandle result{index, slot.generation};
    // The owner must list the routine before it runs, since Finish removes it from that list and
    // may be reached within Resume.
    owner._routines.push_back(result);
    Resume(index);
    return result;
}

bool RoutineScheduler::IsCurrent(std::uint32_t slot, std::uint32_t generation) const {
    return slot < _slots.size() && _slots[slot].generation == generation && _slots[slot].handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A routine that was stopped while executing counts as not running, although its frame lives
    // on until it suspends.
    return !handle.IsNone() && IsCurrent(handle.slot, handle.generation) && !_slots[handle.slot].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.IsNone() || !IsCurrent(handle.slot, handle.generation)) return;
    Slot& slot = _slots[handle.slot];
    if (slot.executing) {
        // It is on the stack right now; it is freed as soon as it suspends or returns.
        slot.stopRequested = true;
        return;
    }
    Finish(handle.slot);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    auto handles = owner._routines;  // Finish edits the owner's list
    for (auto h : handles) Stop(h);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = _slots[index];
    // Without this check a slot already finished would enter the free list twice and be given to
    // two routines.
    if (!slot.handle) return;
    slot.handle.destroy();
    slot.handle = {};
    RoutineHandle self{index, slot.generation};
    if (slot.owner) std::erase(slot.owner->_routines, self);
    slot.owner = nullptr;
    if (++slot.generation == 0) slot.generation = 1;  // stale heap entries no longer match
    _free.push_back(index);
    --_live;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Routine::Handle handle = _slots[index].handle;
    _slots[index].executing = true;
    handle.resume();
    // Resuming may have started routines and grown _slots: index again.
    Slot& slot = _slots[index];
    slot.executing = false;
    // The error is copied out first because Finish destroys the frame that holds the promise.
    // Rethrowing comes last, when the slot is already consistent.
    std::exception_ptr error = handle.promise().error;
    if (handle.done() || slot.stopRequested) Finish(index);
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::ScheduleWait(std::uint32_t index, float seconds) {
    Slot& slot = _slots[index];
    // Resume finishes a stopped routine as soon as it suspends, so queueing it would only leave a
    // stale entry.
    if (slot.stopRequested) return;
    double due = _time.TimeAsDouble() + seconds;
    // The second test catches a positive wait too small to change the clock's double value; it
    // ends next frame like a zero wait.
    if (seconds <= 0 || due <= _time.TimeAsDouble()) {
        _nextFrame.push_back({_time.FrameCount(), index, slot.generation});
        return;
    }
    _heap.push_back({due, _order++, index, slot.generation});
    std::push_heap(_heap.begin(), _heap.end(), LaterFirst{});
}

void RoutineScheduler::ScheduleNextFrame(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (slot.stopRequested) return;
    _nextFrame.push_back({_time.FrameCount(), index, slot.generation});
}

void RoutineScheduler::RunDue() {
    const std::int64_t frame = _time.FrameCount();
    // Waits queued in an earlier frame end now; those queued during this phase wait a frame.
    _nextFrameWork.clear();
    // Resumed routines add to the now separate _nextFrame, so the list being walked does not grow
    // under the loop.
    std::swap(_nextFrameWork, _nextFrame);
    for (std::size_t i = 0; i < _nextFrameWork.size(); ++i) {
        Queued q = _nextFrameWork[i];
        // Entries stamped with this frame, such as those of a routine started earlier in it, go
        // back to wait for the next one.
        if (q.frame >= frame) {
            _nextFrame.push_back(q);
            continue;
        }
        if (!IsCurrent(q.slot, q.generation)) continue;
        try {
            Resume(q.slot);
        } catch (...) {
            // Keep the rest queued so one failing routine does not lose the others.
            _nextFrame.insert(_nextFrame.end(), _nextFrameWork.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              _nextFrameWork.end());
            throw;
        }
    }
    const double now = _time.TimeAsDouble();
    // A wait scheduled during this phase is due later than now, so it cannot be resumed again in
    // the same pass. Each entry is popped before its routine runs, so an exception leaves the
    // remaining ones in the heap.
    while (!_heap.empty() && _heap.front().due <= now) {
        std::pop_heap(_heap.begin(), _heap.end(), LaterFirst{});
        Timed t = _heap.back();
        _heap.pop_back();
        if (IsCurrent(t.slot, t.generation)) Resume(t.slot);
    }
}

}  // namespace engine
