#pragma once
#include "engine/core/Signal.h"

#include <memory>

namespace Korvan::Engine {

// A piece of work that ends in a later frame (a background scene load, a service's start-up).
// Copies share one state; a routine can co_await it.
class AsyncOperation {
public:
    AsyncOperation();

    bool IsDone() const { return state_->done; }
    float Progress() const { return state_->progress; }  // 0..1
    // Emitted once, when it finishes. Connecting after that calls nothing.
    Signal<>& Completed() const { return state_->completed; }

    // For whoever does the work.
    void SetProgress(float progress);
    void Finish();

private:
    struct State {
        bool done = false;
        float progress = 0.0f;
        Signal<> completed;
    };
    std::shared_ptr<State> state_;
};

}
