#pragma once
#include "engine/app/ApplicationOptions.h"
#include "engine/app/IBackend.h"
#include "engine/app/IFixedStepHook.h"
#include "engine/app/IFrameTap.h"
#include "engine/app/InputFeed.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <vector>

namespace Korvan::Engine {

// The running game: its scenes, its clock and its back end, stepped one frame per RunFrame.
// Making one resets the clock; the newest living one is Current().
class Application final {
public:
    explicit Application(ApplicationOptions options = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // The running application, or nullptr.
    static Application* Current() { return live_.empty() ? nullptr : live_.back(); }

    SceneManager& Scenes() { return scenes_; }
    // Stepped by the first fixed-step hook, so game code's FixedUpdate runs before each physics step.
    PhysicsScene& Physics() { return *physics_; }
    IBackend& Backend() { return *backend_; }
    // Hooks run in the order added, once per fixed step; the caller keeps them alive (or removes them).
    void AddFixedStepHook(IFixedStepHook& hook);
    void RemoveFixedStepHook(IFixedStepHook& hook);

    // The one place a frame's input passes on its way into the game; nullptr: none. The caller
    // keeps it alive while it is set.
    void SetFrameTap(IFrameTap* tap) { tap_ = tap; }

    // One frame: input, clock, fixed steps (FixedUpdate, hooks), Update, routines, destroys and
    // scene loads, render.
    void RunFrame();
    void RunFrames(int count);
    int FixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // The game asks to end (the player confirmed quitting); the loop that runs frames stops.
    void RequestQuit() { quitRequested_ = true; }
    // Asked by the game, or the window was closed, or the system asked the game to end.
    bool QuitRequested() const { return quitRequested_ || backend_->QuitRequested(); }

private:
    // Declared first so it outlives the scenes, whose behaviours may reach it while torn down.
    std::unique_ptr<IBackend> backend_;
    std::unique_ptr<PhysicsScene> physics_;
    std::vector<IFixedStepHook*> hooks_;
    IFrameTap* tap_ = nullptr;
    InputFeed feed_;
    SceneManager scenes_;
    double accumulator_ = 0.0;  // s of scaled time not yet stepped
    int maxFixedSteps_;
    int fixedStepsLastFrame_ = 0;
    bool quitRequested_ = false;

    // Every living application, newest last, so that any order of ending leaves Current() valid.
    static inline std::vector<Application*> live_;
};

}
