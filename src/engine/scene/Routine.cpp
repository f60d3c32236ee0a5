/*
 * Drives coroutines that wait across frames. A co_await records in the promise what is being
 * waited for; Advance asks Ready whether that has come, resumes the body if so, and returns true
 * once the routine has ended. Stop and a normal end both lead to Finish, which destroys the frame,
 * raises the shared finished flag and leaves the scheduler.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/RoutineScheduler.h"

#include <exception>
#include <utility>

namespace Korvan::Engine {

namespace {
// A timer that is due within this much is due now; sums of float frame times drift by less.
constexpr double kTimeSlack = 1e-6;  // s
}

Routine::Routine(Routine&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), finished_(std::move(other.finished_)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Stop();
        handle_ = std::exchange(other.handle_, {});
        finished_ = std::move(other.finished_);
    }
    return *this;
}

Routine::~Routine() {
    Stop();
    if (scheduler_) scheduler_->Remove(*this);
}

void Routine::Stop() {
    // A running coroutine frame must not be destroyed, so a stop asked for from inside is only
    // noted here; Advance carries it out once the body has suspended.
    if (resuming_) {
        stopRequested_ = true;
        return;
    }
    Finish();
}

void Routine::Finish() {
    if (handle_) {
        handle_.destroy();
        handle_ = {};
    }
    if (finished_) *finished_ = true;
    if (scheduler_) scheduler_->Remove(*this);
}

bool Routine::Advance() {
    if (!handle_) return true;
    resuming_ = true;
    // Ready may run a nested routine, which can itself ask for a stop, so the flag is tested after
    // it.
    bool ready = handle_.promise().Ready();
    if (ready && !stopRequested_) {
        // Cleared before resuming: the body's next co_await sets a new wait, which clearing
        // afterwards would erase.
        handle_.promise().wait = promise_type::Wait::None;
        handle_.resume();
    }
    resuming_ = false;
    if (stopRequested_ || handle_.done()) {
        stopRequested_ = false;
        Finish();
        return true;
    }
    return false;
}

// The error stops here: the coroutine then ends as if it had returned, so a routine awaiting it
// carries on.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine threw and was ended: {}", e.what());
    } catch (...) {
        Log::Error("a routine threw and was ended");
    }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    frame = Time::FrameCount();
    until = Time::GameTime() + static_cast<double>(w.seconds);
    return {false};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    frame = Time::FrameCount();
    until = Time::UnscaledTime() + static_cast<double>(w.seconds);
    return {false};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = Time::FrameCount();
    return {false};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine& routine) {
    if (routine.finished_) {
        // Started on a behaviour: it runs on its own; wait for it to end (or be stopped).
        if (*routine.finished_) return {true};
        wait = Wait::Started;
        finished = routine.finished_;
        return {false};
    }
    // A routine value runs nested: now up to its first wait, then driven by this one.
    if (!routine.handle_) return {true};
    if (routine.Advance()) return {true};
    wait = Wait::Child;
    // A plain pointer: the awaited Routine must stay where it is until the wait ends.
    child = &routine;
    return {false};
}

bool Routine::promise_type::Ready() {
    switch (wait) {
        case Wait::None: return true;
        case Wait::Frame: return Time::FrameCount() > frame;
        // The frame test makes a wait of 0 seconds last until the next frame. With until at 10.5,
        // a clock at 10.4999995 counts as due.
        case Wait::GameTime: return Time::FrameCount() > frame && Time::GameTime() + kTimeSlack >= until;
        case Wait::RealTime: return Time::FrameCount() > frame && Time::UnscaledTime() + kTimeSlack >= until;
        // Asking also drives the child, so the parent resumes in the same call in which the child
        // ends.
        case Wait::Child: return child->Advance();
        case Wait::Started: return *finished;
        case Wait::Condition: return isDone(object);
    }
    return true;
}

}
