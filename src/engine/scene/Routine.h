#pragma once
#include "engine/core/Coroutine.h"

#include <concepts>
#include <cstdint>
#include <memory>

namespace Korvan::Engine {

class RoutineScheduler;

// Awaitables of a routine. Every wait lasts at least until the next frame's routine step.
struct WaitForSeconds {
    float seconds;  // s of scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;  // s of unscaled time
};
struct NextFrame {};

// Anything with IsDone() can be awaited: the routine resumes at the first routine step that sees it done.
template <class T>
concept DoneQueryable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

// A routine over several frames: a coroutine started on a behaviour with StartRoutine and resumed
// by the frame loop's routine step. A Routine value that is not started runs when awaited.
class Routine {
public:
    struct promise_type;
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Finished, stopped, or empty.
    bool IsDone() const { return !handle_; }
    // Ends it at its current wait; stopping a running routine from inside ends it at its next wait.
    void Stop();

    struct promise_type {
        enum class Wait : std::uint8_t { None, Frame, GameTime, RealTime, Child, Started, Condition };

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct Suspend {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds wait);
        Suspend await_transform(WaitForSecondsRealtime wait);
        Suspend await_transform(NextFrame wait);
        Suspend await_transform(Routine& routine);
        Suspend await_transform(Routine&& routine) { return await_transform(routine); }
        template <DoneQueryable T>
        Suspend await_transform(const T& operation) {
            if (operation.IsDone()) return {true};
            wait = Wait::Condition;
            object = &operation;
            isDone = [](const void* o) { return static_cast<bool>(static_cast<const T*>(o)->IsDone()); };
            return {false};
        }

        bool Ready();

        Wait wait = Wait::None;
        std::int64_t frame = 0;  // the wait cannot end in this frame
        double until = 0.0;      // s
        Routine* child = nullptr;
        std::shared_ptr<const bool> finished;
        const void* object = nullptr;
        bool (*isDone)(const void*) = nullptr;
    };

private:
    friend class Behaviour;
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}

    // Resumes when the wait is over; true once the routine has finished.
    bool Advance();
    void Finish();

    Handle handle_;
    // Set once started on a behaviour: lets awaiting routines outlive this one safely.
    std::shared_ptr<bool> finished_;
    RoutineScheduler* scheduler_ = nullptr;
    int slot_ = -1;
    bool resuming_ = false;
    bool stopRequested_ = false;
};

}
