#pragma once
#include "engine/app/Application.h"
#include "engine/app/WindowBackend.h"
#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace Korvan::Content::Testing {

constexpr int kHeadless = -1;
// Small: the software GPU's time goes with the pixels, the game's allocations do not.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 180;

// The application as the binary makes it: headless (quality kHeadless), or a window under SDL's
// offscreen driver (a GL context with no display) stepping fixed frames, with the audio device
// mixing on its thread. nullptr, with skip saying why, when the machine has no GL 3.3 context.
inline std::unique_ptr<Engine::Application> MakeApplication(int quality, int fps, std::unique_ptr<Engine::AudioDevice>& sound,
                                                           std::string& skip) {
    if (quality == kHeadless) return std::make_unique<Engine::Application>(Engine::ApplicationOptions{.fps = fps});
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::WindowOptions window;
    window.width = kWindowWidth;
    window.height = kWindowHeight;
    window.fixedFrameSeconds = 1.0f / static_cast<float>(fps);
    std::string error;
    auto backend = Engine::WindowBackend::Create(window, error);
    if (!backend) {
        skip = "no GL 3.3 context on this machine: " + error;
        return nullptr;
    }
    Engine::ApplicationOptions options;
    options.backend = std::move(backend);
    auto app = std::make_unique<Engine::Application>(std::move(options));
    std::string device;
    sound = Engine::AudioDevice::OpenForGame(device);
    return app;
}

}
