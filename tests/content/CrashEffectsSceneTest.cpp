// Crash and explosion effects in the real game scene: what they show, what they hold, and that
// the game runs the same with them or without them.
#include "content/GameSceneFixture.h"

#include "console/StateDigest.h"
#include "content/GameLayers.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "engine/vehicle/CarController.h"
#include "game/rules/CarBombView.h"
#include "game/player/CameraFollowSystem.h"
#include "game/player/CarEffectsView.h"
#include "game/player/CrashEffects.h"
#include "game/player/JoystickView.h"

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using GameScene::CrashEffects;
using GameScene::Data::GameType;

class CrashEffectsSceneTest : public GameSceneTest {
protected:
    // The quality level is shared by the process, so it goes back to the highest one for whatever
    // test runs next.
    ~CrashEffectsSceneTest() override { Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::kLevelCount - 1, false); }

    int Player() { return Console::GameSceneProbe::PlayerEntity(*world); }
    CarComponent& PlayerCar() { return world->GetPool<CarComponent>().Get(Player()); }
    Engine::ParticleSystem& Pool(const char* name) {
        Engine::ParticleSystem* pool = Engine::ParticleSystem::Find(name);
        EXPECT_NE(pool, nullptr) << name;
        return *pool;
    }
    int Live() { return Pool(CrashEffects::kGlow).LiveCount() + Pool(CrashEffects::kSmoke).LiveCount(); }
    Engine::CameraShake& Shake() { return *data->camera->GetSceneObject().GetComponent<Engine::CameraShake>(); }
    // Waits for the countdown to end, 300 frames at most, then holds the stick fully forward. The
    // stick is never released here, so the car keeps accelerating in the steps that follow.
    void DriveOff(float seconds) {
        for (int frame = 0; frame < 300 && !world->Filter<CountDownComponent>().IsEmpty(); ++frame) app.RunFrame();
        data->joystickView->Joystick()->SetDeflection({0.0f, 1.0f});
        Play(seconds);
    }
    void Explode() {
        // Leaves so little on the bomb that the next frame uses it up. The explosion thus comes
        // from the game's own rules and not from a direct call to the effects.
        world->GetPool<GameplayInfoComponent>().Get(Player()).bomb = 1e-4f;
        app.RunFrame();
    }
    // Hands a made-up contact, 0.5 above and 2 ahead of the car's position, straight to the
    // effects view. No physics contact is needed, so speed and layer can be chosen exactly.
    void Hit(float speed, int layer) {
        Engine::Collision hit{nullptr, layer, PlayerCar().transform->Position() + glm::vec3(0.0f, 0.5f, 2.0f), speed};
        PlayerCar().transform->GetSceneObject().GetComponent<GameScene::CarEffectsView>()->OnCollisionEnter(hit);
    }
};

TEST_F(CrashEffectsSceneTest, TheBombBurstsAndBurnsWithinEachLevelsBudgetAndARestartStartsClean) {
    for (int level = 0; level < Engine::QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Engine::Time::SetTimeScale(1.0f);  // the last game-over screen stopped it; a scene load alone keeps it
        Boot(GameType::BombAttack);
        Engine::QualitySettings::SetQualityLevel(level, false);  // after the stored settings' own
        DriveOff(6.0f);
        EXPECT_EQ(Live(), 0);
        Explode();
        app.RunFrames(5);  // past the flames' staggered starts
        const int burst = Live();
        // The floor rises with the level: more than 20 particles at level 0, more than 40 at level
        // 1.
        EXPECT_GT(burst, 20 + 20 * level) << "a burst that reads, larger up the levels";
        EXPECT_TRUE(Shake().Shaking());
        // The budget is the two pools' combined capacity at the current level, the same two pools
        // that Live() adds up.
        const int budget = Pool(CrashEffects::kGlow).Capacity() + Pool(CrashEffects::kSmoke).Capacity();
        // Burning on through the game-over screen, never above the budget.
        for (int frame = 0; frame < 400; ++frame) {
            app.RunFrame();
            // Checked on each frame, since a brief overshoot would be missed by a single look at
            // the end.
            ASSERT_LE(Live(), budget);
        }
        EXPECT_GT(Pool(CrashEffects::kSmoke).LiveCount(), 5) << "the wreck still burns";
        EXPECT_FALSE(Shake().Shaking());
    }
    // The next run's pools start empty.
    Engine::Time::SetTimeScale(1.0f);
    Boot(GameType::BombAttack);
    EXPECT_EQ(Live(), 0);
    // Stricter than having no live particles: the pool must not hold slots left over from the
    // previous run either.
    EXPECT_EQ(Pool(CrashEffects::kSmoke).SlotCount(), 0);
}

TEST_F(CrashEffectsSceneTest, OnlyAHardHitOnTrafficThrowsSparksAndShakesTheCamera) {
    struct Case {
        const char* name;
        float speed;  // m/s at the contact
        int layer;
        bool shows;
    };
    // The threshold is inclusive: exactly kHardHit shows the effects and nine tenths of it does
    // not. The road case is as fast as the first one, so there the layer alone decides.
    const Case cases[] = {
        {"hard hit on traffic", 20.0f, GameLayers::Traffic, true},
        {"just hard enough", CrashEffects::kHardHit, GameLayers::Traffic, true},
        {"a brush", CrashEffects::kHardHit * 0.9f, GameLayers::Traffic, false},
        {"the road", 20.0f, GameLayers::Road, false},
    };
    Boot(GameType::TimeAttack);
    DriveOff(3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sparks of the case before could still be alive and would make a brush look like a hit.
        Pool(CrashEffects::kGlow).Clear();
        Hit(c.speed, c.layer);
        // Checked before another frame runs, so the effects must start within the collision call
        // itself.
        EXPECT_EQ(Pool(CrashEffects::kGlow).LiveCount() > 0, c.shows);
        EXPECT_EQ(Shake().Shaking(), c.shows);
        // Sixty frames let the shake run out, and the next case starts with a still camera.
        app.RunFrames(60);
        EXPECT_FALSE(Shake().Shaking());
    }
}

TEST_F(CrashEffectsSceneTest, AfterAShakeTheCameraIsExactlyWhereTheFollowRulePutsIt) {
    Boot(GameType::TimeAttack);
    DriveOff(3.0f);
    Hit(30.0f, GameLayers::Traffic);
    // Reads both positions anew on each call, so the car's own movement cancels out and what
    // remains is the camera's offset.
    const auto offset = [&] { return data->camera->GetTransform().Position() - PlayerCar().transform->Position(); };
    app.RunFrame();
    EXPECT_NE(offset(), GameScene::Systems::CameraFollowSystem::kOffset) << "it shakes";
    app.RunFrames(60);
    // The comparison is exact on purpose: a shake that left even a tiny remainder in the camera's
    // position would fail it.
    EXPECT_EQ(offset(), GameScene::Systems::CameraFollowSystem::kOffset);
}

TEST_F(CrashEffectsSceneTest, TheGameRunsTheSameWithTheEffectsOrWithout) {
    struct Outcome {
        Console::StateDigest::Parts parts;
        std::vector<glm::vec3> cars;
    };
    const auto run = [&](bool effects) {
        // Seeded before Boot, so numbers drawn while the scene is being set up are the same in
        // both runs too.
        Engine::Random::Seed(11);
        Boot(GameType::BombAttack);
        if (!effects) {
            // Done after Boot, because each run boots its own scene with its own pools and camera.
            for (const char* name : {CrashEffects::kGlow, CrashEffects::kSmoke}) Pool(name).GetSceneObject().SetActive(false);
            Shake().SetEnabled(false);
        }
        DriveOff(6.0f);
        Hit(25.0f, GameLayers::Traffic);
        Explode();
        Play(1.5f);
        // Proves that the two runs really differ: Find must not return the pool once its object is
        // inactive.
        EXPECT_EQ(Engine::ParticleSystem::Find(CrashEffects::kSmoke) != nullptr, effects);
        // The bodies' part of the digest counts ids that go on rising across scenes in one
        // process, so the cars' placements stand in for it.
        Outcome outcome{Console::StateDigest::Of(app), {}};
        // The driven cars come first and the traffic after them, so both runs fill their lists in
        // the same order and can be compared element by element.
        for (int car : world->Filter<CarComponent>()) outcome.cars.push_back(world->GetPool<CarComponent>().Get(car).transform->Position());
        for (int car : world->Filter<TrafficCarComponent>()) {
            outcome.cars.push_back(world->GetPool<TrafficCarComponent>().Get(car).transform->Position());
        }
        return outcome;
    };
    const Outcome with = run(true);
    const Outcome without = run(false);
    // Positions are compared without tolerance; a slight influence of the effects on the
    // simulation is already a failure.
    EXPECT_EQ(with.cars, without.cars);
    EXPECT_EQ(with.parts.entities, without.parts.entities);
    EXPECT_EQ(with.parts.records, without.parts.records);
    // Equal generator state means the effects used up no numbers from the game's random sequence,
    // which would have shifted later draws.
    EXPECT_EQ(with.parts.random, without.parts.random);
}

}
}
