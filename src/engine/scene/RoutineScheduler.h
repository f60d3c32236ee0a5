#pragma once
#include <vector>

namespace Korvan::Engine {

class Routine;

// The routines started on behaviours, resumed once per frame in the order they were started.
class RoutineScheduler final {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Add(Routine& routine);
    void Remove(Routine& routine);
    // Resumes every routine whose wait is over. Routines started during the pass wait for the next.
    void ResumeAll();
    std::size_t Count() const { return count_; }

private:
    void Compact();

    std::vector<Routine*> running_;
    std::size_t count_ = 0;
    bool holes_ = false;
};

}
