/*
 * Tests the digest that hashes the state of a running game in five parts: transforms, bodies,
 * entities, records and random. One test changes a single small thing at a time and expects only
 * the matching part to change. The other tests run the console's read commands, or the section
 * writers behind them, and expect no part to change. The comparisons take one digest before an
 * action and one after it, with no frame run in between, so any difference comes from the action
 * itself.
 */
#include "GameSceneFixture.h"

#include "common/stores/GameData.h"
#include "console/ConsoleCommands.h"
#include "console/DrivingState.h"
#include "console/EntityHash.h"
#include "console/StateDigest.h"
#include "console/TrafficState.h"
#include "engine/app/AutomationConsole.h"
#include "engine/core/Random.h"
#include "engine/ecs/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/UnbreakableComponent.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

using namespace Korvan;
using Console::StateDigest;

namespace {

// The smallest change a float can hold: 1.0 (0x3F800000) becomes 0x3F800001, about 1.0000001, and
// 0 becomes the smallest denormal. Flipping twice restores the value.
float FlipLowBit(float value) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) ^ 1u); }

// The parts' names that differ between two digests.
std::string Differing(const StateDigest::Parts& a, const StateDigest::Parts& b) {
    // Names are joined by single spaces in the fixed order below, as in "bodies entities", and
    // equal digests give an empty string. Comparing the result with one name therefore also proves
    // that no other part changed.
    std::string out;
    auto check = [&](const char* name, std::uint64_t x, std::uint64_t y) {
        if (x != y) out += out.empty() ? name : std::string(" ") + name;
    };
    check("transforms", a.transforms, b.transforms);
    check("bodies", a.bodies, b.bodies);
    check("entities", a.entities, b.entities);
    check("records", a.records, b.records);
    check("random", a.random, b.random);
    return out;
}

class StateDigestTest : public Content::Testing::GameSceneTest {
protected:
    Engine::PhysicsBody& MovingBody() {
        for (Engine::PhysicsBody* body : app.Physics().World().Bodies()) {
            // Takes the first body that the simulation moves by itself; static and kinematic ones
            // are passed over.
            if (!body->IsStatic() && !body->IsKinematic()) return *body;
        }
        // Records the failure without ending the test, since a function that returns a reference
        // has to return something.
        ADD_FAILURE() << "no moving body";
        return *app.Physics().World().Bodies().front();
    }
};

}

// Reading the state leaves it as it was, and one flipped bit anywhere shows in the combined hash and
// in its own part alone.
TEST_F(StateDigestTest, OneBitAnywhereChangesTheHashAndNamesItsPart) {
    Boot(GameScene::Data::GameType::OneWay);
    // Lets the run get under way, so the flips are made on a state in motion and not on a freshly
    // built scene.
    Play(3.0f);

    struct Case {
        const char* part;
        std::function<void()> flip;
    };
    const Case cases[] = {
        {"bodies",
         [&] {
             Engine::PhysicsBody& body = MovingBody();
             glm::vec3 v = body.Velocity();
             v.y = FlipLowBit(v.y);
             body.SetVelocity(v);
         }},
        {"transforms",
         [&] {
             Engine::Transform& t = app.Scenes().Find("Startup").at(0)->GetTransform();
             glm::vec3 p = t.LocalPosition();
             p.x = FlipLowBit(p.x);
             t.SetLocalPosition(p);
         }},
        {"transforms",
         [&] {
             Engine::SceneObject& object = *app.Scenes().Find("Startup").at(0);
             // The active flag belongs to the transforms part too, although no position changes.
             object.SetActive(!object.ActiveSelf());
         }},
        {"entities",
         [&] {
             const int player = Console::GameSceneProbe::PlayerEntity(*world);
             auto& info = world->GetPool<GameScene::Components::GameplayInfoComponent>().Get(player);
             info.bomb = FlipLowBit(info.bomb);
         }},
        {"records",
         [&] {
             auto& data = Common::Stores::Storage::Instance().GameData();
             // Flips the lowest bit, so the amount moves by one: 100 becomes 101, and 101 becomes
             // 100.
             data.SetCurrency(data.Currency() ^ 1u);
         }},
        {"random",
         [&] {
             Engine::Random::State state = Engine::Random::CurrentState();
             state[2] ^= 1u << 31;
             // Restore reports whether it took the state; if it refused, nothing would have
             // changed and the check below would mislead.
             ASSERT_TRUE(Engine::Random::Restore(state));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Flips are not undone, so each case takes its own starting digest and earlier cases do
        // not matter.
        const StateDigest::Parts before = StateDigest::Of(app);
        // Hashes twice with nothing in between: this shows that taking a digest is repeatable and
        // alters nothing itself.
        EXPECT_EQ(Differing(before, StateDigest::Of(app)), "") << "reading the state changed it";
        c.flip();
        const StateDigest::Parts after = StateDigest::Of(app);
        EXPECT_EQ(Differing(before, after), c.part);
        EXPECT_NE(StateDigest::Combined(before), StateDigest::Combined(after));
    }
}

// The console's readers look without touching: the state, the counts and the hash itself leave
// every part of the hash as they found it, in every game type, at the start of a run, under way
// and once it has ended.
TEST_F(StateDigestTest, TheConsolesReadsLeaveTheStateAsItWas) {
    using GameScene::Data::GameType;
    for (GameType type : {GameType::OneWay, GameType::TwoWay, GameType::TimeAttack, GameType::BombAttack,
                          GameType::Multiplayer}) {
        SCOPED_TRACE(static_cast<int>(type));
        Boot(type);
        std::ostringstream out;
        Engine::AutomationConsole console{app, out};
        Console::RegisterConsole(console);
        for (const char* moment : {"start", "under way", "ended"}) {
            SCOPED_TRACE(moment);
            // The moments follow one another in a single run: "start" plays nothing, and each
            // later one goes on from where the last left off.
            if (std::string_view(moment) == "under way") Play(3.0f);
            if (std::string_view(moment) == "ended") {
                const int player = Console::GameSceneProbe::PlayerEntity(*world);
                ASSERT_GE(player, 0);
                // Ends the run by adding the component directly; the seconds that follow let the
                // game react to it before the reads.
                world->GetPool<GameScene::Components::GameOverComponent>().Add(player);
                Play(3.0f);
            }
            for (const char* line : {"state", "counts", "hash"}) {
                SCOPED_TRACE(line);
                // Taken anew for each command, so a difference is pinned to the one command named
                // in the trace.
                const StateDigest::Parts before = StateDigest::Of(app);
                console.Execute(line);
                EXPECT_EQ(Differing(before, StateDigest::Of(app)), "");
            }
        }
        // Loads the scene afresh, so the next game type does not start from the run that was just
        // ended.
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app.Scenes().EndFrame();
    }
}

// A world that holds only the player's car: reading its sections makes none of the pools it looks
// in, which would otherwise show in the entities part of the hash.
TEST(ConsoleReads, FindComponentsWithoutMakingTheirPools) {
    using namespace GameScene::Components;
    Engine::Application app;
    Engine::World world;
    const int player = world.NewEntity();
    world.GetPool<PlayerComponent>().Add(player);
    // Only the transform is filled in; the other fields keep their defaults, so the section has to
    // be written from a bare car.
    world.GetPool<CarComponent>().Add(player).transform = &Engine::CreateObject("Car").GetTransform();
    const std::uint64_t before = Console::EntityHash::Of(world);

    const nlohmann::ordered_json section = Console::DrivingState::PlayerSection(world);
    ASSERT_TRUE(section.is_object());
    EXPECT_EQ(section["countDown"], false);
    EXPECT_TRUE(section["gameOver"].is_null());
    EXPECT_TRUE(Console::DrivingState::RivalSection(world).is_null());
    nlohmann::ordered_json traffic;
    Console::TrafficState::Write(world, traffic);
    // Compares exact text, which works because ordered_json keeps keys in the order they were
    // added.
    EXPECT_EQ(traffic.dump(), R"({"cars":[],"recycled":0})");

    // FindPool gives null for a pool that was never made, whereas the GetPool calls above create
    // theirs. GetPool here would make the very pools the test says must be absent.
    EXPECT_EQ(world.FindPool<GameplayInfoComponent>(), nullptr);
    EXPECT_EQ(world.FindPool<CountDownComponent>(), nullptr);
    EXPECT_EQ(world.FindPool<GameOverComponent>(), nullptr);
    EXPECT_EQ(world.FindPool<UnbreakableComponent>(), nullptr);
    EXPECT_EQ(world.FindPool<AICarComponent>(), nullptr);
    EXPECT_EQ(world.FindPool<TrafficCarComponent>(), nullptr);
    // Covers pools not named above, and the contents of the two that do exist.
    EXPECT_EQ(Console::EntityHash::Of(world), before);
}
