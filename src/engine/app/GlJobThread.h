#pragma once
#include "engine/render/IGpuJobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace Korvan::Engine {

// A thread with a GL context of its own that shares the window's objects, so that buffers can be
// cleared and programs compiled there while the main thread goes on (on a software GPU clearing a
// buffer of many megabytes or compiling a program takes milliseconds of the thread that asks).
// Made at the first job, so that a start that posts none pays nothing for it.
class GlJobThread final : public IGpuJobs {
public:
    // The window's context, which must be current on this thread whenever a job is posted.
    GlJobThread(SDL_Window* window, void* context) : mainWindow_(window), mainContext_(context) {}
    GlJobThread(const GlJobThread&) = delete;
    GlJobThread& operator=(const GlJobThread&) = delete;
    // Finishes the jobs posted, then lets the context go.
    ~GlJobThread() override;

    // On the thread; where no thread or second context can be had, here and now.
    std::future<void> Post(std::function<void()> job) override;

private:
    bool Start();
    void Run(std::promise<bool>& started);

    SDL_Window* mainWindow_;
    void* mainContext_;
    // A hidden window of its own to be current with: EGL lets a surface be current on one thread only.
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool tried_ = false;
    bool running_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}
