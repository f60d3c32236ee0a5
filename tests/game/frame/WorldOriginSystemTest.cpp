/*
 * Checks how the game keeps float positions small on a long run by moving the whole world back
 * toward zero. ShiftFor decides from a z position whether to move and how far, and ShiftComponents
 * applies that amount to the world positions kept in components. The first tests call these two
 * directly with plain numbers, one more counts allocations, and the last measures in pixels what a
 * move does for the drawn picture.
 */
#include "game/frame/WorldOriginSystem.h"

#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/RoadPoolComponent.h"
#include "game/player/CameraFollowSystem.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/CountingAllocator.h"

namespace Korvan::GameScene::Systems {
namespace {

using namespace Components;

// Below 12,288 there is no shift; from there on it is the whole number of 8,192 steps that brings
// z into 4,096 up to 12,288. For 1,000,000 that is 121 steps or 991,232, which leaves 8,768.
TEST(WorldOriginSystem, ShiftsByWholeStepsOncePastTheMark) {
    struct Case {
        float z;
        std::optional<float> shift;
    };
    // For NaN and infinity no whole number of steps exists, so the expected answer is no shift.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {50.0f, std::nullopt},
        {-20000.0f, std::nullopt},  // behind the start: nothing to gain
        {12287.99f, std::nullopt},
        {12288.0f, -8192.0f},
        {20479.0f, -8192.0f},
        {20480.0f, -16384.0f},                  // a jump far past the mark comes back in one move
        {1.0e6f, -121.0f * 8192.0f},            // lands at 8,768 m
        {nan, std::nullopt},
        {std::numeric_limits<float>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(WorldOriginSystem::ShiftFor(c.z), c.shift);
        // The lower bound shows that the world is not moved further than needed, the upper one
        // that the result does not call for another move at once. The cases touch both ends:
        // 12,288 lands on 4,096 and 20,479 on 12,287.
        if (c.shift) {
            EXPECT_GE(c.z + *c.shift, WorldOriginSystem::kShiftAt - WorldOriginSystem::kShift);
            EXPECT_LT(c.z + *c.shift, WorldOriginSystem::kShiftAt);
        }
    }
}

// World positions lose 8,192 on z, for example 13,000 - 8,192 = 4,808, while a length already
// travelled stays as it is.
TEST(WorldOriginSystem, MovesTheWorldPositionsTheComponentsKeep) {
    Engine::World world;
    const int road = world.NewEntity();
    RoadPoolComponent& pool = world.GetPool<RoadPoolComponent>().Add(road);
    pool.lastPosition = {0.0f, 0.0f, 13000.0f};
    pool.rearPosition = {0.0f, 0.0f, 11000.0f};
    const int player = world.NewEntity();
    GameplayInfoComponent& info = world.GetPool<GameplayInfoComponent>().Add(player);
    // Despite its name this is a position, and it has to move along with the car.
    info.prevDistance = {1.1f, 0.0f, 12300.0f};
    info.distance = 12.5;
    // Left at its default of 0, which is a marker and not a place, so it must not turn into
    // -8,192.
    world.GetPool<RespawnComponent>().Add(player);
    const int rival = world.NewEntity();
    world.GetPool<RespawnComponent>().Add(rival).position = 12250.0f;

    WorldOriginSystem::ShiftComponents(world, -8192.0f);
    EXPECT_EQ(pool.lastPosition, glm::vec3(0.0f, 0.0f, 4808.0f));
    EXPECT_EQ(pool.rearPosition, glm::vec3(0.0f, 0.0f, 2808.0f));
    EXPECT_EQ(info.prevDistance, glm::vec3(1.1f, 0.0f, 4108.0f)) << "so the odometer counts no jump";
    EXPECT_EQ(info.distance, 12.5);
    auto& respawns = world.GetPool<RespawnComponent>();
    EXPECT_EQ(respawns.Get(player).position, 0.0f) << "0 means the car's own place, which moved with it";
    EXPECT_EQ(respawns.Get(rival).position, 4058.0f);
}

// The first move comes kilometres into a run: everything it walks is made when the run starts.
TEST(WorldOriginSystem, AMoveAfterTheStartAllocatesNothing) {
    Engine::World world;
    const int player = world.NewEntity();
    world.GetPool<RoadPoolComponent>().Add(world.NewEntity());
    world.GetPool<GameplayInfoComponent>().Add(player);
    world.GetPool<RespawnComponent>().Add(player);
    Engine::Systems systems(world);
    systems.Add<WorldOriginSystem>();
    systems.Init();

    // Only the move may stand between the two readings of the counter, or other allocations would
    // be charged to it.
    const long before = allocations;
    WorldOriginSystem::ShiftComponents(world, -8192.0f);
    EXPECT_EQ(allocations - before, 0);
    // Shows that the move really reached the component, z going from 0 to -8,192; otherwise doing
    // nothing would pass as well.
    EXPECT_EQ(world.GetPool<GameplayInfoComponent>().Get(player).prevDistance.z, -8192.0f);
}

// Where a roadside post shows on a 1280x720 view from the follow camera, against the exact answer
// worked out in doubles, over a second of driving at 150 km/h: far out the float positions make
// the picture jump; once the world has moved back it stays put.
TEST(WorldOriginSystem, ThePictureHoldsStillFarDownTheRoad) {
    Engine::Application app;
    Engine::SceneObject& eye = Engine::CreateObject("Camera");
    // The same 8 degrees are used again in doubles for the exact view below, so the two must be
    // changed together.
    eye.GetTransform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});
    const Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    Engine::SceneObject& car = Engine::CreateObject("Car");
    Engine::SceneObject& post = Engine::CreateObject("Post");
    const glm::dvec3 offset(CameraFollowSystem::kOffset);
    // At a million metres neighbouring floats lie 0.0625 m apart, while the car advances about
    // 0.69 m a frame, so the rounding differs from frame to frame.
    constexpr double kStart = 1.0e6;      // m
    constexpr double kPerFrame = 150.0 / 3.6 / 60.0;
    constexpr float kAspect = 16.0f / 9.0f;

    // The largest gap, in pixels, between the drawn and the exact place of the post over 60 frames.
    const auto jitter = [&](double origin) {
        // The origin is subtracted in doubles, before the narrowing to float. Both runs thus show
        // the same scene and differ only in how large the float coordinates are.
        const glm::dvec3 postAt(4.5, 0.5, kStart + 40.0 - origin);
        post.GetTransform().SetPosition(glm::vec3(postAt));
        const glm::dquat pitch = glm::dquat(glm::radians(glm::dvec3(8.0, 0.0, 0.0)));
        // Field of view, near and far plane must match those of the camera component, or a
        // constant offset would be counted as jitter.
        const glm::dmat4 projection = glm::perspectiveLH_NO(glm::radians(60.0), 16.0 / 9.0, 0.3, 1000.0);
        double worst = 0.0;
        for (int frame = 0; frame < 60; ++frame) {
            const glm::dvec3 carAt(1.1, 0.0, kStart + frame * kPerFrame - origin);
            car.GetTransform().SetPosition(glm::vec3(carAt));
            // As the follow camera places itself, from the car's float position.
            eye.GetTransform().SetPosition(car.GetTransform().Position() + CameraFollowSystem::kOffset);
            const glm::vec3 drawn = camera.WorldToViewportPoint(post.GetTransform().Position(), kAspect);
            // The exact eye starts from the unrounded car position, whereas the drawn camera above
            // inherits the car's rounding.
            const glm::dvec3 from = carAt + offset;
            const glm::dmat4 view = glm::lookAtLH(from, from + pitch * glm::dvec3(0, 0, 1), pitch * glm::dvec3(0, 1, 0));
            const glm::dvec4 clip = projection * view * glm::dvec4(postAt, 1.0);
            // Clip space runs from -1 to 1, so half of it plus 0.5 gives the 0 to 1 of the
            // viewport, which is then scaled to pixels.
            const double x = (clip.x / clip.w * 0.5 + 0.5) * 1280.0, y = (clip.y / clip.w * 0.5 + 0.5) * 720.0;
            worst = std::max({worst, std::abs(drawn.x * 1280.0 - x), std::abs(drawn.y * 720.0 - y)});
        }
        return worst;
    };
    const double far = jitter(0.0);
    const std::optional<float> shift = WorldOriginSystem::ShiftFor(static_cast<float>(kStart));
    ASSERT_TRUE(shift.has_value());
    Engine::WorldOrigin::Shift({0.0f, 0.0f, *shift});
    // Turning the sign gives an origin of 991,232, which puts the car near 8,768 m, where floats
    // lie less than a millimetre apart.
    const double near = jitter(-static_cast<double>(*shift));
    RecordProperty("pixelsAt1000km", std::to_string(far));
    RecordProperty("pixelsAfterTheShift", std::to_string(near));
    // Proves that the measurement can see the jump at all; without it the small value below would
    // mean little.
    EXPECT_GT(far, 1.0) << "the fault this guards against shows at 1,000 km";
    EXPECT_LT(near, 0.05) << "at 1,000 km: " << far << " px";
}

}
}
