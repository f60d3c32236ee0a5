/*
 * Checks the per-frame judgement of a car that may need putting back on the road, and the point it
 * is put back at. Examine advances the timers in the component it is given and returns a verdict;
 * RespawnPoint only computes a place. The tables call both directly with plain values, so no world
 * or scene is needed, and each row starts from its own component state.
 */
#include "game/traffic/RespawnSystem.h"

#include "game/frame/components/RespawnComponent.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene::Systems {
namespace {

using Components::RespawnComponent;
using Verdict = RespawnSystem::Verdict;

TEST(RespawnExamine, JudgesOneFrame) {
    struct Case {
        const char* what;
        RespawnComponent before;
        float speedKmh;
        glm::vec3 position;
        Verdict want;
        float wantTime, wantDelay;
    };
    const glm::vec3 onRoad{1.1f, 0.5f, 300.0f};
    // In the braces reset comes first, time second and delayTime last. Timers are compared before
    // the 0.02 step is added: a delay of 0.99 still ends the pass and grows to 1.01, while 1.0
    // respawns and stays 1.0. Likewise a time of 1.99 grows to 2.01, but that frame still ends the
    // pass.
    const Case cases[] = {
        {"warming up counts time and ends the pass", {false, 0.0f, 0.0f, 0.0f}, 0.0f, onRoad, Verdict::EndPass, 0.02f, 0.0f},
        {"warm-up ends at 2", {false, 1.99f, 0.0f, 0.0f}, 0.0f, onRoad, Verdict::EndPass, 2.01f, 0.0f},
        {"a reset still waits out the warm-up", {true, 1.0f, 0.0f, 0.0f}, 100.0f, onRoad, Verdict::EndPass, 1.02f, 0.0f},
        {"fast on the road is healthy and clears the delay", {false, 2.0f, 0.0f, 0.7f}, 15.0f, onRoad, Verdict::Healthy, 2.0f, 0.0f},
        {"slow starts waiting", {false, 2.0f, 0.0f, 0.0f}, 14.9f, onRoad, Verdict::EndPass, 2.0f, 0.02f},
        {"x = 10 is still on the road", {false, 2.0f, 0.0f, 0.0f}, 100.0f, {10.0f, 0.5f, 5.0f}, Verdict::Healthy, 2.0f, 0.0f},
        {"x = -10.5 is off the road", {false, 2.0f, 0.0f, 0.0f}, 100.0f, {-10.5f, 0.5f, 5.0f}, Verdict::EndPass, 2.0f, 0.02f},
        {"fallen below y = -10", {false, 2.0f, 0.0f, 0.0f}, 100.0f, {0.0f, -10.5f, 5.0f}, Verdict::EndPass, 2.0f, 0.02f},
        {"still short of its second", {false, 2.0f, 0.0f, 0.99f}, 0.0f, onRoad, Verdict::EndPass, 2.0f, 1.01f},
        {"a second stuck respawns", {false, 2.0f, 0.0f, 1.0f}, 0.0f, onRoad, Verdict::Respawn, 2.0f, 1.0f},
        {"a reset skips the patience", {true, 2.0f, 0.0f, 0.0f}, 150.0f, onRoad, Verdict::Respawn, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RespawnComponent respawn = c.before;
        EXPECT_EQ(RespawnSystem::Examine(respawn, c.speedKmh, c.position, 0.02f), c.want);
        EXPECT_FLOAT_EQ(respawn.time, c.wantTime);
        EXPECT_FLOAT_EQ(respawn.delayTime, c.wantDelay);
        EXPECT_EQ(respawn.reset, c.before.reset);  // only the respawn itself clears it
    }
}

// Only z depends on the input; x goes to 0 and y to 2. A reference of 0 counts as none, so the
// car's 420 gives 430, while -40 is used although negative and gives -30.
TEST(RespawnExamine, PutsTheCarTenAheadOfItsReference) {
    struct Case {
        const char* what;
        float reference;
        glm::vec3 car;
        glm::vec3 want;
    };
    const Case cases[] = {
        {"no reference: the car's own z", 0.0f, {7.0f, -3.0f, 420.0f}, {0.0f, 2.0f, 430.0f}},
        {"the rival's written reference", 870.0f, {12.0f, 0.5f, 700.0f}, {0.0f, 2.0f, 880.0f}},
        {"a reference behind the car still wins", -40.0f, {0.0f, 0.5f, 20.0f}, {0.0f, 2.0f, -30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RespawnComponent respawn{};
        respawn.position = c.reference;
        EXPECT_EQ(RespawnSystem::RespawnPoint(respawn, c.car), c.want);
    }
}

}
}
