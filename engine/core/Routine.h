// Resumable routines as C++20 coroutines.
//
//   Routine Blink() {
//       while (true) {
//           co_await Wait(0.5f);   // seconds of scaled game time
//           Toggle();
//           co_await NextFrame();
//       }
//   }
//   auto handle = behaviour.StartRoutine(Blink());
//
// A routine belongs to the behaviour that started it and ends with it. A wait that
// is already due (zero or negative) ends at the next frame, never in the same one.
#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no routine
    bool IsNone() const { return generation == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// co_await Wait(seconds): resume once the scaled game clock has advanced by `seconds`.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
