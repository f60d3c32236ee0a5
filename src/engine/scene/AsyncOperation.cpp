/*
 * Reports the progress and end of a piece of work through state that copies share; after the first
 * Finish both setters do nothing.
 */
#include "engine/scene/AsyncOperation.h"

#include <algorithm>

namespace Korvan::Engine {

AsyncOperation::AsyncOperation() : state_(std::make_shared<State>()) {}

void AsyncOperation::SetProgress(float progress) {
    if (state_->done) return;
    state_->progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Finish() {
    if (state_->done) return;
    state_->done = true;
    state_->progress = 1.0f;
    state_->completed.Emit();
}

}
