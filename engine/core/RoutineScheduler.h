// RoutineScheduler: owns the suspended routines of one world and resumes them in the
// routine phase of the frame. Scaled-time waits sit in a min-heap by due time; due
// and next-frame waits sit in a list stamped with the frame that queued them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return _live; }

    // The routine phase: resumes every routine whose wait is over.
    void RunDue();

    // Called by the awaiters.
    void ScheduleWait(std::uint32_t slot, float seconds);
    void ScheduleNextFrame(std::uint32_t slot);

private:
    struct Slot {
        Routine::Handle handle{};
        Behaviour* owner = nullptr;
        std::uint32_t generation = 0;
        bool executing = false;
        bool stopRequested = false;
    };
    struct Timed {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct Queued {
        std::int64_t frame;
        std::uint32_t slot;
        std::uint32_t generation;
    };

    std::uint32_t AllocateSlot();
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    bool IsCurrent(std::uint32_t slot, std::uint32_t generation) const;

    const Time& _time;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<Timed> _heap;
    std::vector<Queued> _nextFrame;
    std::vector<Queued> _nextFrameWork;
    std::uint64_t _order = 0;
    std::size_t _live = 0;
};

}  // namespace engine
