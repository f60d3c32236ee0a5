#pragma once
#include <functional>
#include <future>

namespace Korvan::Engine {

// Runs GL work on another thread, in the order posted, with a context that shares the window's
// objects: textures, renderbuffers and programs made there can be used here once the job is done
// (framebuffers and vertex arrays are never shared: those stay with the window's context).
class IGpuJobs {
public:
    virtual ~IGpuJobs() = default;
    virtual std::future<void> Post(std::function<void()> job) = 0;
};

}
