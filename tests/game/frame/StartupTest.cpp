/*
 * Runs Startup in a real Application and checks what it builds: the scene data, the init, update
 * and fixed groups of systems, and the ECS world they work on. The fixture's build callback places
 * Startup between two Watchers, so a test can load the scene, step frames and look at the world on
 * either side of the update group. A load takes effect in one frame and Startup starts in the
 * next, so its world and groups may be used only after the second frame. Contacts injects records
 * between the fixed and update groups, and Counter makes a group's runs and its end visible.
 */
#include "game/frame/Startup.h"
#include "game/frame/WorldOriginSystem.h"

#include "engine/app/Application.h"
#include "engine/app/IFixedStepHook.h"
#include "engine/core/Time.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "game/frame/ClearSystem.h"
#include "game/frame/Components.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/player/CameraFollowSystem.h"
#include "game/player/CameraShakeSystem.h"
#include "game/player/PlayerHornSystem.h"
#include "game/player/PlayerInitSystem.h"
#include "game/player/PlayerInputSystem.h"
#include "game/player/PlayerMoveSystem.h"
#include "game/player/StartEngineSystem.h"
#include "game/rival/AICarInitSystem.h"
#include "game/rival/AICarMoveSystem.h"
#include "game/rules/BombAttackSystem.h"
#include "game/rules/ContinueGameSystem.h"
#include "game/rules/GameOverSystem.h"
#include "game/rules/GameplayInfoSystem.h"
#include "game/rules/MultiplayerSystem.h"
#include "game/rules/RunEndBrakeSystem.h"
#include "game/rules/TimeAttackSystem.h"
#include "game/rules/UnbreakableSystem.h"
#include "game/traffic/CollisionCheckSystem.h"
#include "game/traffic/RespawnSystem.h"
#include "game/traffic/RoadPoolSystem.h"
#include "game/traffic/TrafficCarInitSystem.h"
#include "game/traffic/TrafficCarLineChangeSystem.h"
#include "game/traffic/TrafficCarMoveSystem.h"
#include "game/ui/GameplayMenuInitSystem.h"
#include "game/ui/GameplayMenuSystem.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Korvan::GameScene {
namespace {

using namespace Components;
using Data::GameType;
using Engine::Systems;
using Engine::World;

// The id under which the fixture registers its scene and by which the tests load it; the two must
// agree.
constexpr int kGame = 2;

// Calls back from its Update, so a test can look at the world at a chosen point of the pass.
class Watcher final : public Engine::BehaviourOf<Watcher> {
public:
    // Build leaves both watchers without a callback until a test sets one, and calling an empty
    // std::function throws, hence the check.
    void Update() override {
        if (onUpdate) onUpdate();
    }
    static void Fields(auto& field) { field(&Self::onUpdate); }
    std::function<void()> onUpdate;
};

// Stands in for the physics contacts: delivered after the fixed group, as the frame loop does.
class Contacts final : public Engine::IFixedStepHook {
public:
    // Empty on purpose: the records are added in DeliverContacts, after the fixed group of the
    // same step has already run.
    void FixedStep(float) override {}
    void DeliverContacts() override {
        if (onContacts) onContacts();
    }
    std::function<void()> onContacts;
};

// A test appends one to a group to count the group's runs and to note the group's name when the
// group is destroyed. It writes through pointers into the fixture, so the targets must outlive the
// application that owns the scene.
class Counter final : public Engine::IRunSystem, public Engine::IDestroySystem {
public:
    Counter(int* runs, std::vector<std::string>* destroyed, std::string group)
        : runs_(runs), destroyed_(destroyed), group_(std::move(group)) {}
    // The increment applies to the int behind the pointer, so the count can still be read when the
    // system itself is gone.
    void Run(Systems&) override { ++*runs_; }
    void Destroy(Systems&) override { destroyed_->push_back(group_); }

private:
    int* runs_;
    std::vector<std::string>* destroyed_;
    std::string group_;
};

// A record whose destruction can be seen from outside: when the world drops it, the use count of
// the shared int falls by one.
struct Token {
    std::shared_ptr<int> held;
};

// Owns the application and the scene's build callback. The static game parameters and the
// templates are shared by the whole process, so the fixture also puts those back.
class StartupTest : public ::testing::Test {
protected:
    // Registering builds nothing yet. Build runs inside a frame after LoadScene, so a test can
    // still set the game parameters between construction and load.
    StartupTest() {
        app.Scenes().Register(kGame, "Game", [this](Engine::Scene&) { Build(); });
        app.AddFixedStepHook(contacts);
    }
    ~StartupTest() override {
        // contacts is declared after app and is therefore destroyed before it, so the hook has to
        // be taken off here, while both still exist.
        app.RemoveFixedStepHook(contacts);
        // These are statics, and a test that changed them would otherwise hand its game type and
        // car ids to the next one.
        GameSceneParameters::gameType = GameType::OneWay;
        GameSceneParameters::carSelectedId = 1;
        GameSceneParameters::secondCarSelectedId = 1;
        Engine::Templates::Clear();
    }

    // Before and After watch the update pass on either side of Startup's update group.
    void Build() {
        // The order of creation puts this watcher ahead of Startup in the update pass and the one
        // made last behind it. Moving either across Startup would spoil the before and after
        // readings.
        before = &Engine::CreateObject("Before").AddComponent<Watcher>();
        Engine::SceneObject& lanes = Engine::CreateObject("Lanes");
        // The parent gives the spawn point a world position unlike its local one: (0, 1, 30) +
        // (1.1, 0, 20) = (1.1, 1, 50). Copying the local position by mistake would therefore show.
        lanes.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
        playerSpawn = &Engine::CreateObject("PlayerSpawnPosition", &lanes.GetTransform()).GetTransform();
        playerSpawn->SetLocalPosition({1.1f, 0.0f, 20.0f});
        aiSpawn = &Engine::CreateObject("AISpawnPosition").GetTransform();
        aiSpawn->SetPosition({3.3f, 0.5f, 40.0f});
        road = &Engine::Templates::Create("Road");
        startup = &Engine::CreateObject("Startup").AddComponent<Startup>();
        // The references are in time when set here, because Startup does not start until the frame
        // after this one.
        startup->_playerSpawnPosition = playerSpawn;
        startup->_aiSpawnPosition = aiSpawn;
        startup->_roads = {road};
        after = &Engine::CreateObject("After").AddComponent<Watcher>();
    }

    // Loads the scene and runs its first frame, in which Startup starts.
    void Boot() {
        // LoadScene only asks for the scene. The first frame builds it and the second starts
        // Startup, which makes the world and the groups.
        app.Scenes().LoadScene(kGame);
        app.RunFrame();
        app.RunFrame();
        ASSERT_NE(startup->GetWorld(), nullptr);
    }

    // Before app, so that the systems still find them when app's end destroys the scene.
    int updateRuns = 0, fixedRuns = 0;
    // Group names in the order in which their Counters were destroyed.
    std::vector<std::string> destroyed;
    // 50 fps: exactly one physics step per frame.
    Korvan::Testing::TempDataDir dataDir;  // before app: the records outlive the scene
    // The tests that compare fixed runs with frames rest on this rate; at another one a frame
    // could hold no step or several.
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Contacts contacts;
    // Build fills these pointers, and they point into the loaded scene. Loading again runs Build
    // again and replaces them all, so a copy taken before a reload is stale after it.
    Watcher* before = nullptr;
    Watcher* after = nullptr;
    Startup* startup = nullptr;
    Engine::Transform* playerSpawn = nullptr;
    Engine::Transform* aiSpawn = nullptr;
    Engine::SceneObject* road = nullptr;
};

// The parameters are set before the load because Startup reads them when it starts. The values
// differ from the ones the fixture restores, so a parameter that is ignored would show.
TEST_F(StartupTest, StartFillsTheSceneDataFromTheParametersAndTheScene) {
    GameSceneParameters::gameType = GameType::BombAttack;
    GameSceneParameters::carSelectedId = 4;
    GameSceneParameters::secondCarSelectedId = 3;
    app.Scenes().LoadScene(kGame);
    app.RunFrame();
    EXPECT_EQ(startup->GetWorld(), nullptr) << "built, not started yet";
    app.RunFrame();

    const Data::SceneData* data = startup->GetSceneData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->gameType, GameType::BombAttack);
    EXPECT_EQ(data->carSelectedId, 4);
    // The rival's id comes from secondCarSelectedId.
    EXPECT_EQ(data->aiSelectedId, 3);
    EXPECT_EQ(data->timeAttack, 100.0f);
    EXPECT_EQ(data->playerSpawnPosition, glm::vec3(1.1f, 1.0f, 50.0f)) << "world position, not local";
    EXPECT_EQ(data->aiSpawnPosition, glm::vec3(3.3f, 0.5f, 40.0f));
    EXPECT_EQ(data->roadPoolSize, 10);
    EXPECT_EQ(data->roadPoolItems, (std::vector<Engine::SceneObject*>{road}));

    // Moving the spawn point after the start tells a copied position from one that is read anew in
    // each frame.
    playerSpawn->SetPosition({0.0f, 0.0f, 0.0f});
    app.RunFrame();
    EXPECT_EQ(data->playerSpawnPosition, glm::vec3(1.1f, 1.0f, 50.0f)) << "copied once at the start";
}

// Systems run in the order of the list, so the order is part of the behaviour. Adding or moving a
// system means changing the list here on purpose.
TEST_F(StartupTest, GroupsHoldTheScheduleInOrder) {
    Boot();
    // typeid on the dereferenced pointer gives the concrete class, since the systems are
    // polymorphic; the pointer's own type would be the same for each entry.
    auto types = [](const Systems* group) {
        std::vector<std::type_index> out;
        for (const auto& system : group->GetAllSystems()) out.emplace_back(typeid(*system));
        return out;
    };
    using Korvan::GameScene::Systems::ClearSystem;
    EXPECT_EQ(types(startup->InitSystems()),
              (std::vector<std::type_index>{typeid(Korvan::GameScene::Systems::PlayerInitSystem),
                                            typeid(Korvan::GameScene::Systems::AICarInitSystem),
                                            typeid(Korvan::GameScene::Systems::TrafficCarInitSystem),
                                            typeid(Korvan::GameScene::Systems::GameplayMenuInitSystem)}));
    using Korvan::GameScene::Systems::CollisionCheckSystem;
    using Korvan::GameScene::Systems::RoadPoolSystem;
    // The two ClearSystems stand last so that the systems ahead of them can still read the frame's
    // collision and continue records. A reader placed behind them would find none.
    EXPECT_EQ(types(startup->UpdateSystems()),
              (std::vector<std::type_index>{typeid(Korvan::GameScene::Systems::WorldOriginSystem),
                                            typeid(RoadPoolSystem),
                                            typeid(Korvan::GameScene::Systems::PlayerInputSystem),
                                            typeid(Korvan::GameScene::Systems::PlayerHornSystem),
                                            typeid(Korvan::GameScene::Systems::CameraFollowSystem),
                                            typeid(Korvan::GameScene::Systems::CameraShakeSystem),
                                            typeid(Korvan::GameScene::Systems::RespawnSystem),
                                            typeid(Korvan::GameScene::Systems::GameplayInfoSystem),
                                            typeid(Korvan::GameScene::Systems::GameplayMenuSystem),
                                            typeid(CollisionCheckSystem),
                                            typeid(Korvan::GameScene::Systems::TimeAttackSystem),
                                            typeid(Korvan::GameScene::Systems::GameOverSystem),
                                            typeid(Korvan::GameScene::Systems::BombAttackSystem),
                                            typeid(Korvan::GameScene::Systems::MultiplayerSystem),
                                            typeid(Korvan::GameScene::Systems::StartEngineSystem),
                                            typeid(Korvan::GameScene::Systems::UnbreakableSystem),
                                            typeid(Korvan::GameScene::Systems::ContinueGameSystem),
                                            typeid(ClearSystem<CollisionComponent>),
                                            typeid(ClearSystem<ContinueGameComponent>)}));
    // This list is skipped while time is paused, although the update list still runs, so anything
    // that must go on during a pause does not belong here.
    EXPECT_EQ(types(startup->FixedUpdateSystems()),
              (std::vector<std::type_index>{typeid(Korvan::GameScene::Systems::PlayerMoveSystem),
                                            typeid(Korvan::GameScene::Systems::AICarMoveSystem),
                                            typeid(Korvan::GameScene::Systems::RunEndBrakeSystem),
                                            typeid(Korvan::GameScene::Systems::TrafficCarMoveSystem),
                                            typeid(Korvan::GameScene::Systems::TrafficCarLineChangeSystem)}));
}

// Follows the one-frame records through two frames. They are added after the fixed group, so the
// update group of that same frame is the first and last to see them.
TEST_F(StartupTest, OneFrameRecordsLiveFromTheirStepToTheEndOfTheNextUpdatePass) {
    Boot();
    World& world = *startup->GetWorld();
    const int started = world.AliveCount();  // what the start made: road pool, cars, ...
    // Lets only the first step deliver, so the second frame shows whether anything of the first
    // was left behind.
    bool deliver = true;
    contacts.onContacts = [&] {
        if (!deliver) return;
        deliver = false;
        // Two contacts in one step give two records; a continue is granted in the same step.
        world.GetPool<CollisionComponent>().Add(world.NewEntity());
        world.GetPool<CollisionComponent>().Add(world.NewEntity());
        world.GetPool<ContinueGameComponent>().Add(world.NewEntity());
    };
    std::vector<int> seenBefore, seenAfter;
    // Each watcher adds one number per frame, collisions plus continues, so two frames give two
    // entries in each list.
    before->onUpdate = [&] {
        seenBefore.push_back(world.Filter<CollisionComponent>().Count() + world.Filter<ContinueGameComponent>().Count());
    };
    after->onUpdate = [&] {
        seenAfter.push_back(world.Filter<CollisionComponent>().Count() + world.Filter<ContinueGameComponent>().Count());
    };
    // First frame: 2 collisions + 1 continue = 3 before the group and 0 after it. Second frame:
    // nothing is delivered, so both read 0.
    app.RunFrame();
    app.RunFrame();
    EXPECT_EQ(seenBefore, (std::vector<int>{3, 0})) << "there when the update pass begins";
    EXPECT_EQ(seenAfter, (std::vector<int>{0, 0})) << "gone when it ends";
    // Each of the three entities carried a single component, and an entity ends with its last one.
    // Clearing the markers therefore brings the count back without anyone deleting entities.
    EXPECT_EQ(world.AliveCount(), started) << "the marker entities ended with their markers";
}

TEST_F(StartupTest, PausedTimeStopsTheFixedGroupButNotTheUpdateGroup) {
    Boot();
    // The counters go in after Boot, so the two frames of the start are not counted.
    startup->UpdateSystems()->Add<Counter>(&updateRuns, &destroyed, "update");
    startup->FixedUpdateSystems()->Add<Counter>(&fixedRuns, &destroyed, "fixed");
    app.RunFrames(3);
    EXPECT_EQ(updateRuns, 3);
    EXPECT_EQ(fixedRuns, 3);
    // A scale of zero takes away the physics steps but not the frames: the update count goes from
    // 3 to 3 + 4 = 7 while the fixed count stays at 3.
    Engine::Time::SetTimeScale(0.0f);
    app.RunFrames(4);
    // The scale is static and would otherwise stay at zero for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(updateRuns, 7);
    EXPECT_EQ(fixedRuns, 3);
}

// Reloads the scene in the middle of a run and checks that the old groups and records are gone and
// that the new world starts as the first one did.
TEST_F(StartupTest, LeavingTheSceneDestroysTheGroupsThenTheWorld) {
    Boot();
    // Sharing fixedRuns between two counters does no harm, as this test reads only the names and
    // not the counts.
    startup->InitSystems()->Add<Counter>(&fixedRuns, &destroyed, "init");
    startup->UpdateSystems()->Add<Counter>(&updateRuns, &destroyed, "update");
    startup->FixedUpdateSystems()->Add<Counter>(&fixedRuns, &destroyed, "fixed");
    const auto held = std::make_shared<int>(0);
    // Refers to the world of the first run, which ends with the reload below, so it must not be
    // used after that.
    World& world = *startup->GetWorld();
    const int started = world.AliveCount();
    for (int i = 0; i < 3; ++i) {
        const int e = world.NewEntity();
        world.GetPool<Token>().Add(e).held = held;
        // Marks the entities as players too, so that one left over would turn up in the last
        // check.
        world.GetPool<PlayerComponent>().Add(e);
    }
    // The local pointer and three tokens: 1 + 3 = 4. This proves that the world holds the tokens
    // before their loss is tested.
    ASSERT_EQ(held.use_count(), 4);

    app.Scenes().LoadScene(kGame);  // a restart: the scene is replaced by a fresh copy
    app.RunFrame();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"init", "update", "fixed"}));
    EXPECT_EQ(held.use_count(), 1) << "the world's records are gone";
    // Build has run again in this frame, so startup already points to the new object.
    EXPECT_EQ(startup->GetWorld(), nullptr) << "the scene's fresh Startup has not started yet";
    app.RunFrame();
    ASSERT_NE(startup->GetWorld(), nullptr);
    EXPECT_EQ(startup->GetWorld()->AliveCount(), started) << "nothing of the last run leaks in";
    EXPECT_TRUE(startup->GetWorld()->Filter<PlayerComponent>().IsEmpty());
}

}  // namespace
}  // namespace Korvan::GameScene
