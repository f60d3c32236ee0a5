#include "engine/app/GlJobThread.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <system_error>

namespace Korvan::Engine {

GlJobThread::~GlJobThread() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

std::future<void> GlJobThread::Post(std::function<void()> job) {
    // What the job made is complete before its future says so, as sharing objects asks.
    std::packaged_task<void()> task([job = std::move(job)] {
        job();
        glFinish();
    });
    std::future<void> done = task.get_future();
    if (!tried_) running_ = Start();
    if (!running_) {
        task();
        return done;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
}

bool GlJobThread::Start() {
    tried_ = true;
#ifdef __EMSCRIPTEN__
    return false;  // the page has no threads
#else
    window_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        Log::Debug("no window for a second GL context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    context_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Making a context makes it current; the window's goes back.
    SDL_GL_MakeCurrent(mainWindow_, mainContext_);
    if (!context_) {
        Log::Debug("no second GL context for work ahead of the frames: {}", SDL_GetError());
        return false;
    }
    std::promise<bool> started;
    std::future<bool> current = started.get_future();
    try {
        thread_ = std::thread(&GlJobThread::Run, this, std::ref(started));
    } catch (const std::system_error&) {
        return false;
    }
    return current.get();
#endif
}

void GlJobThread::Run(std::promise<bool>& started) {
    // Asked of the driver, not of SDL, which may call a failed switch done.
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (SDL_GL_MakeCurrent(window_, context_) != 0 || !getString || !getString(GL_VERSION)) {
        Log::Debug("the second GL context cannot be made current on its thread: {}", SDL_GetError());
        SDL_TLSCleanup();
        started.set_value(false);
        return;
    }
    Log::Debug("a second GL context makes buffers and programs ahead of the frames");
    started.set_value(true);
    for (;;) {
        std::packaged_task<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_TLSCleanup();  // SDL's records of what is current here, which a thread SDL did not start keeps
}

}
