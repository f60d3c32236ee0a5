/*
 * Checks the coroutines that behaviours run: when they start, when they resume and what ends them.
 * Small coroutines write frame numbers, counts or text into locals of the test, which they hold by
 * reference. StartRoutine runs the body up to its first wait at once, and later frames resume it
 * in their routine step, before the frame's destroys. The expected numbers follow from this, so
 * moving a frame before or after a start changes them.
 */
#include "ScenePrelude.h"

#include "engine/core/Time.h"
#include "engine/scene/AsyncOperation.h"

namespace Korvan::Engine::Testing {

namespace {
// Appends the frame number each time it gets past a step.
Routine Steps(std::vector<std::int64_t>& seen) {
    seen.push_back(Time::FrameCount());
    co_await NextFrame{};
    seen.push_back(Time::FrameCount());
    co_await NextFrame{};
    seen.push_back(Time::FrameCount());
}

// The tests set doneAt to -1 beforehand, which no frame number equals, so a wait that never ended
// can be told from one that did.
Routine WaitScaled(float seconds, std::int64_t& doneAt) {
    co_await WaitForSeconds{seconds};
    doneAt = Time::FrameCount();
}

Routine WaitRealtime(float seconds, std::int64_t& doneAt) {
    co_await WaitForSecondsRealtime{seconds};
    doneAt = Time::FrameCount();
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

// Waits by reference on a routine that was started on its own, while Outer awaits a routine value
// and so runs it nested.
Routine AwaitOther(Routine& other, std::int64_t& doneAt) {
    co_await other;
    doneAt = Time::FrameCount();
}

template <class Op>
Routine AwaitOperation(Op& op, std::int64_t& doneAt) {
    co_await op;
    doneAt = Time::FrameCount();
}

// Counts before it waits, so the start gives one tick at once and each frame after it one more: a
// start and two frames make 3.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

// The wait comes first so that the throw happens while a frame resumes the routine, not inside
// StartRoutine.
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}
}

using RoutineTest = SceneTest;

TEST_F(RoutineTest, StartsAtOnceAndResumesOnceAFrame) {
    Probe& probe = CreateObject("A").AddComponent<Probe>();
    std::vector<std::int64_t> seen;
    app.RunFrame();
    Routine& routine = probe.StartRoutine(Steps(seen));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(routine.IsDone());
    // Frames 2 and 3 resume it and it ends in 3; frame 4 shows that nothing more is added.
    app.RunFrames(3);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(app.Scenes().Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitsFollowTheirClock) {
    // 50 fps: frame n ends at n × 0.02 s of unscaled time.
    struct Case { float scale, seconds; bool realtime; std::int64_t wantFrame; };
    const Case cases[] = {
        {1.0f, 0.1f, false, 6},   // started in frame 1: due at 0.12 s
        {0.5f, 0.1f, false, 11},  // half speed takes twice the frames
        {0.0f, 0.1f, true, 6},    // paused game time, real time still runs
        {1.0f, 0.0f, false, 2},   // a zero wait still yields one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " seconds " << c.seconds);
        // wantFrame is an absolute frame number, so each case needs an application whose count
        // starts anew.
        Application local{ApplicationOptions{.fps = 50}};
        Probe& probe = CreateObject("A").AddComponent<Probe>();
        local.RunFrame();
        // At scale 0.5 a frame adds 0.01 s of game time, so 0.1 s takes 10 frames after frame 1
        // and ends in frame 11.
        Time::SetTimeScale(c.scale);
        std::int64_t doneAt = -1;
        probe.StartRoutine(c.realtime ? WaitRealtime(c.seconds, doneAt) : WaitScaled(c.seconds, doneAt));
        local.RunFrames(30);
        EXPECT_EQ(doneAt, c.wantFrame);
    }
    // With the game paused a scaled wait never ends.
    Probe& probe = CreateObject("B").AddComponent<Probe>();
    Time::SetTimeScale(0.0f);
    std::int64_t doneAt = -1;
    probe.StartRoutine(WaitScaled(0.05f, doneAt));
    app.RunFrames(100);
    EXPECT_EQ(doneAt, -1);
}

TEST_F(RoutineTest, AwaitingARoutineValueRunsItNested) {
    Probe& probe = CreateObject("A").AddComponent<Probe>();
    std::vector<std::string> log;
    Routine& outer = probe.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    app.RunFrame();
    // Frame 1 gets Inner past its first wait, which logs nothing; frame 2 gets it past the second.
    EXPECT_EQ(log.size(), 2u);
    app.RunFrame();
    // The outer one goes on in the same step that ends the inner one.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_TRUE(outer.IsDone());
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsForItsEnd) {
    Probe& a = CreateObject("A").AddComponent<Probe>();
    Probe& b = CreateObject("B").AddComponent<Probe>();
    std::int64_t innerDone = -1, outerDone = -1, stoppedSeen = -1;
    Routine& inner = a.StartRoutine(WaitScaled(0.05f, innerDone));
    b.StartRoutine(AwaitOther(inner, outerDone));
    app.RunFrames(5);
    EXPECT_EQ(innerDone, 3);
    EXPECT_EQ(outerDone, 3);

    // A stopped routine counts as ended for whoever waits on it.
    int ticks = 0;
    Routine& endless = a.StartRoutine(Forever(ticks));
    b.StartRoutine(AwaitOther(endless, stoppedSeen));
    app.RunFrame();
    endless.Stop();
    app.RunFrame();
    // Frames 1 to 5 ran above and 6 found the routine still going; the stop came after that, so
    // frame 7 is the first to see the end.
    EXPECT_EQ(stoppedSeen, 7);
}

TEST_F(RoutineTest, AwaitsAsyncOperationsAndAnythingWithIsDone) {
    Probe& probe = CreateObject("A").AddComponent<Probe>();
    AsyncOperation op;
    int completions = 0;
    op.Completed().Connect([&] { ++completions; });
    std::int64_t opDone = -1;
    probe.StartRoutine(AwaitOperation(op, opDone));
    app.RunFrames(3);
    EXPECT_EQ(opDone, -1);
    op.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op.Progress(), 0.5f);
    op.Finish();
    op.Finish();
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(op.Progress(), 1.0f);
    app.RunFrame();
    // Finish came after frame 3, so the routine first finds the operation done in frame 4.
    EXPECT_EQ(opDone, 4);

    // Shares no base with AsyncOperation: having IsDone is enough to be awaited.
    struct Flag {
        bool done = false;
        bool IsDone() const { return done; }
    } flag;
    std::int64_t flagDone = -1;
    probe.StartRoutine(AwaitOperation(flag, flagDone));
    app.RunFrame();
    flag.done = true;
    app.RunFrame();
    EXPECT_EQ(flagDone, 6);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyedOrAsked) {
    SceneObject& object = CreateObject("A");
    Probe& probe = object.AddComponent<Probe>();
    int ticks = 0;
    Routine& r1 = probe.StartRoutine(Forever(ticks));
    app.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    object.SetActive(false);
    EXPECT_TRUE(r1.IsDone());
    object.SetActive(true);  // coming back does not restart it
    app.RunFrames(2);
    EXPECT_EQ(ticks, 3);

    // Disabling the behaviour alone keeps its routines going.
    Routine& r2 = probe.StartRoutine(Forever(ticks));
    probe.SetEnabled(false);
    app.RunFrame();
    // The count was 3: the start makes it 4 and the frame, run with the behaviour disabled, makes
    // it 5.
    EXPECT_EQ(ticks, 5);
    probe.StopAllRoutines();
    EXPECT_TRUE(r2.IsDone());

    probe.StartRoutine(Forever(ticks));
    Destroy(object);
    app.RunFrames(3);
    EXPECT_EQ(ticks, 7);  // routines run (step 5) before the frame's destroys (step 6)
    EXPECT_EQ(app.Scenes().Routines().Count(), 0u);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObjectAndEndedByAThrow) {
    SceneObject& object = CreateObject("A");
    Probe& probe = object.AddComponent<Probe>();
    object.SetActive(false);
    std::vector<std::string> errors;
    Log::SetListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    int ticks = 0;
    EXPECT_TRUE(probe.StartRoutine(Forever(ticks)).IsDone());
    EXPECT_EQ(ticks, 0);
    object.SetActive(true);
    Routine& thrower = probe.StartRoutine(Throws());
    app.RunFrames(2);
    Log::SetListener(nullptr);
    EXPECT_TRUE(thrower.IsDone());
    // One error is for the refused start and one for the throw, in that order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    SceneObject& object = CreateObject("A");
    Probe& probe = object.AddComponent<Probe>();
    int after = 0;
    // Object and counter are parameters, not captures: a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object, which would have to outlive the routine.
    auto selfStop = [](SceneObject& o, int& counter) -> Routine {
        co_await NextFrame{};
        o.SetActive(false);
        ++counter;  // runs to its next wait, then ends
        co_await NextFrame{};
        ++counter;
    };
    Routine& r = probe.StartRoutine(selfStop(object, after));
    app.RunFrames(3);
    EXPECT_TRUE(r.IsDone());
    // The counter goes up after the deactivation but not after the next wait, where the routine
    // ends.
    EXPECT_EQ(after, 1);
}

}
