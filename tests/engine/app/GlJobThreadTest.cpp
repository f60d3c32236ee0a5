/*
 * Checks that GL work posted to a GlJobThread runs on another thread and that its results can be
 * used from this thread's context. The fixture makes a hidden window with a GL 3.3 core context,
 * or skips the test where the machine has none. A job then uploads a small texture, and the test
 * reads it back through a framebuffer and compares the bytes.
 */
#include "engine/app/GlJobThread.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Korvan::Engine {
namespace {

// A window and context of its own under SDL's offscreen driver, as the window back end makes them.
class GlJobThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa keeps a few allocations of its compiler for good
#endif
        // Has to come before the video subsystem starts, as SDL picks its driver then; likewise
        // the GL attributes below must be set before the window and context are made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        initialised_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("jobs", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // Covers a failed window as well, since context_ then stays null.
        if (!context_) GTEST_SKIP() << "no GL 3.3 context on this machine: " << SDL_GetError();
    }

    // GoogleTest calls this even when SetUp skipped, so each part is undone only if it was made,
    // in reverse order: context, window, subsystem.
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool initialised_ = false;
};

}

// The texture a job makes is there, pixels and all, for this thread's context once the job's
// future is ready; jobs run in the order posted, on a thread of their own.
TEST_F(GlJobThreadTest, AJobsTextureIsSeenHereOnceItIsDoneAndJobsRunInOrderElsewhere) {
    // Four different texels, so swapped rows, columns or channels would show in the comparison.
    const std::array<unsigned char, 16> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 99, 199, 255};
    GLuint texture = 0;
    std::vector<int> order;
    std::thread::id ranOn;
    {
        GlJobThread jobs(window_, context_);
        std::future<void> made = jobs.Post([&] {
            ranOn = std::this_thread::get_id();
            order.push_back(1);
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            glBindTexture(GL_TEXTURE_2D, 0);
        });
        std::future<void> next = jobs.Post([&] { order.push_back(2); });
        // Waits for the second job only; as jobs run in order, the first must be ready by then
        // without any waiting. The get also makes what the jobs wrote to order, ranOn and texture
        // visible to this thread.
        next.get();
        ASSERT_EQ(made.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_NE(texture, 0u);

    // Made here and not in the job, because framebuffer objects are not shared between contexts,
    // while textures can be. Attaching level 0 also spares the texture the mipmaps that sampling
    // with the default filter would need.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    std::array<unsigned char, 16> read{};
    // No padding between rows: 2 texels of 4 bytes make 8 bytes a row and 16 in all, just the size
    // of read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ(read, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

}
