/*
 * Runs whole applications frame by frame and checks how many fixed steps a frame makes, in what
 * order its parts run and what a new Application resets. Stepper, Mark and Physics write their
 * names into one shared trace as the loop reaches them, and the order test compares that trace
 * with the expected sequence. CreateObject takes no application and works on the current one, so
 * the Application has to be made first.
 */
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvan::Engine {

namespace {
// Shared by the whole test program and never emptied on its own: the steppers of other tests write
// here too, so a test that reads it has to clear it first.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Stepper : public BehaviourOf<Stepper> {
public:
    void FixedUpdate() override {
        ++fixedSteps;
        EXPECT_TRUE(Time::InFixedStep());
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        Trace().push_back("FixedUpdate");
    }
    void Update() override {
        EXPECT_FALSE(Time::InFixedStep());
        Trace().push_back("Update");
    }
    static void Fields(auto&) {}
    int fixedSteps = 0;
};

// Waits before it writes, so it adds one entry for each frame it is resumed in. It never returns
// by itself.
Routine Mark() {
    for (;;) {
        co_await NextFrame{};
        Trace().push_back("Routine");
    }
}

class Physics final : public IFixedStepHook {
public:
    void FixedStep(float dt) override {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        Trace().push_back("Step");
    }
    void DeliverContacts() override { Trace().push_back("Contacts"); }
};
}

TEST(FrameLoop, FixedStepsPerFrameFollowScaledTime) {
    struct Case { int fps; float scale; int frames; int wantSteps; };
    const Case cases[] = {
        {50, 1.0f, 10, 10},
        {60, 1.0f, 60, 50},    // 1 s of 60 frames is 50 steps of 0.02 s
        {30, 1.0f, 30, 50},
        {100, 1.0f, 10, 5},
        {144, 1.0f, 144, 50},
        {60, 0.5f, 60, 25},
        {60, 0.0f, 60, 0},     // paused: no steps at all
        {1, 1.0f, 3, 50},      // each 1 s frame is clamped to 1/3 s: three of them make 1 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fps " << c.fps << " scale " << c.scale);
        Application app{ApplicationOptions{.fps = c.fps}};
        Stepper& stepper = CreateObject("S").AddComponent<Stepper>();
        // Set after the Application is made, since making one puts the scale back to 1.
        Time::SetTimeScale(c.scale);
        app.RunFrames(c.frames);
        EXPECT_EQ(stepper.fixedSteps, c.wantSteps);
        EXPECT_EQ(Time::FrameCount(), c.frames);
        // Game time is the clamped frame length times frames times scale: 60 frames at 60 fps and
        // scale 0.5 make 0.5 s, which is also the 25 steps of 0.02 s. Frames are counted even
        // while paused.
        EXPECT_NEAR(Time::GameTime(), std::min(1.0f / c.fps, 1.0f / 3) * c.frames * c.scale, 1e-4);
    }
}

TEST(FrameLoop, StepsArePacedEvenlyAndCappedPerFrame) {
    {
        Application app{ApplicationOptions{.fps = 30}};
        std::vector<int> perFrame;
        // Time short of a step is carried over. The first frame's 0.0333 s gives one step and
        // leaves 0.0133; the second has 0.0467, so two steps and 0.0067 left; the third has 0.04,
        // so two steps and nothing left, and the pattern starts again.
        for (int i = 0; i < 6; ++i) {
            app.RunFrame();
            perFrame.push_back(app.FixedStepsLastFrame());
        }
        EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 2, 1, 2, 2}));
    }
    {
        // A frame of 1/3 s has room for 16 steps, but the cap allows 4, so two frames make 8.
        Application app{ApplicationOptions{.fps = 3, .maxFixedStepsPerFrame = 4}};
        Stepper& stepper = CreateObject("S").AddComponent<Stepper>();
        app.RunFrames(2);
        // The missing steps are dropped, not carried into the next frame.
        EXPECT_EQ(stepper.fixedSteps, 8);
        EXPECT_EQ(app.FixedStepsLastFrame(), 4);
    }
}

TEST(FrameLoop, OneFrameRunsItsStepsInOrder) {
    Application app{ApplicationOptions{.fps = 25}};  // 0.04 s: two fixed steps a frame
    Physics physics;
    app.AddFixedStepHook(physics);
    // Were the hook held twice, "Step" and "Contacts" would each show up twice per fixed step in
    // the trace below.
    app.AddFixedStepHook(physics);  // added once only
    Stepper& stepper = CreateObject("S").AddComponent<Stepper>();
    stepper.StartRoutine(Mark());
    Trace().clear();
    app.RunFrame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"FixedUpdate", "Step", "Contacts", "FixedUpdate", "Step",
                                                 "Contacts", "Update", "Routine"}));
    app.RemoveFixedStepHook(physics);
    Trace().clear();
    app.RunFrame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update", "Routine"}));
}

TEST(FrameLoop, ANewApplicationStartsTheClockAfresh) {
    {
        Application first{ApplicationOptions{}};
        Time::SetTimeScale(0.25f);
        first.RunFrames(5);
        EXPECT_EQ(Application::Current(), &first);
    }
    EXPECT_EQ(Application::Current(), nullptr);
    Application second{ApplicationOptions{}};
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(second.Scenes().ActiveScene().ObjectCount(), 0u);
    second.RunFrame();
    // The default is 60 fps. Had the first application's scale of 0.25 lived on, this would be
    // 1/240.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60);
}

}

namespace Korvan::Engine {

TEST(FrameLoop, CurrentStaysValidWhateverOrderApplicationsEndIn) {
    auto first = std::make_unique<Application>(ApplicationOptions{});
    auto second = std::make_unique<Application>(ApplicationOptions{});  // a fixture that remakes its app
    // The older application ends while the newer one is current, so its destructor may clear
    // Current only if it still points to itself.
    first.reset();
    EXPECT_EQ(Application::Current(), second.get());
    EXPECT_EQ(&SceneManager::Instance(), &second->Scenes());
    CreateObject("Lives");
    EXPECT_EQ(second->Scenes().ActiveScene().ObjectCount(), 1u);
    second.reset();
    EXPECT_EQ(Application::Current(), nullptr);
}

}
