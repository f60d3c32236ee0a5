/*
 * Keeps started routines in a list of unowned pointers and resumes them in that order. Each listed
 * routine stores its own index, so a removal just empties that slot. The holes keep the other
 * indexes steady until Compact closes them after a pass.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/scene/Routine.h"

namespace Korvan::Engine {

// Unlinks the routines that outlive the scheduler.
RoutineScheduler::~RoutineScheduler() {
    for (Routine* routine : running_) {
        if (routine) {
            routine->scheduler_ = nullptr;
            routine->slot_ = -1;
        }
    }
}

void RoutineScheduler::Add(Routine& routine) {
    if (routine.scheduler_) return;
    routine.scheduler_ = this;
    routine.slot_ = static_cast<int>(running_.size());
    running_.push_back(&routine);
    ++count_;
}

void RoutineScheduler::Remove(Routine& routine) {
    if (routine.scheduler_ != this) return;
    running_[static_cast<std::size_t>(routine.slot_)] = nullptr;
    routine.scheduler_ = nullptr;
    routine.slot_ = -1;
    --count_;
    // Holes are closed after the next pass; the pass skips them.
    holes_ = true;
}

void RoutineScheduler::ResumeAll() {
    // Index and fixed count: a resumed routine may add others, which can reallocate running_.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Routine* routine = running_[i]) routine->Advance();
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!holes_) return;
    std::size_t out = 0;
    for (Routine* routine : running_) {
        if (!routine) continue;
        routine->slot_ = static_cast<int>(out);
        running_[out++] = routine;
    }
    running_.resize(out);
    holes_ = false;
}

}
