#include "game/traffic/TrafficCarInitSystem.h"
#include "game/traffic/TrafficCarLineChangeSystem.h"
#include "game/traffic/TrafficCarMoveSystem.h"

#include "TrafficFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Blend.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Systems {
namespace {

using ChangingLines = TrafficCarComponent::ChangingLines;
using Testing::TrafficFixture;

float Yaw(glm::quat q) { return Engine::Transform::ToEuler(q).y; }

class TrafficSpawnTest : public TrafficFixture {
protected:
    void Spawn(GameType type) {
        data.gameType = type;
        data.playerSpawnPosition = {1.1f, 0.5f, 50.0f};
        init.Add<TrafficCarInitSystem>();
        init.Init();
    }
};

TEST_F(TrafficSpawnTest, PlacesOneCarPerTemplateOnTheLanesInTurn) {
    AddLanes({-3.3f, -1.1f, 1.1f, 3.3f}, {1, 1, 0, 0});
    AddTemplates(6);
    Spawn(GameType::OneWay);

    const auto& settingsFilter = world.Filter<TrafficCarMoveComponent>();
    ASSERT_EQ(settingsFilter.Count(), 1);
    const auto& settings = world.GetPool<TrafficCarMoveComponent>().Get(*settingsFilter.begin());
    EXPECT_EQ(settings.trafficCarIndex, 0u);
    EXPECT_EQ(settings.distance, 50.0f);
    EXPECT_EQ(settings.moveDistance, 300.0f);

    const std::vector<int> cars = Cars();
    ASSERT_EQ(cars.size(), 6u);
    const int wantLane[] = {0, 1, 2, 3, 0, 1};
    const float wantZ[] = {-40.0f, 80.0f, -120.0f, 160.0f, -200.0f, 240.0f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TrafficCarComponent& car = Car(cars[i]);
        EXPECT_EQ(car.currentLineIndex, wantLane[i]);
        const glm::vec3 p = car.transform->Position();
        EXPECT_FLOAT_EQ(p.x, data.roadLines[wantLane[i]]->position);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_FLOAT_EQ(p.z, 50.0f + wantZ[i]);
        EXPECT_EQ(car.direction, 1.0f) << "one-way: every car with the player, whatever the lane's side";
        EXPECT_NEAR(Yaw(car.transform->Rotation()), 0.0f, 1e-3f);
        EXPECT_EQ(car.speed, 10.0f);
        EXPECT_EQ(car.changingLines, ChangingLines::Straight);
        EXPECT_FALSE(car.isCrash);
        EXPECT_GE(car.timer, 20.0f);
        EXPECT_LE(car.timer, 50.0f);
        EXPECT_EQ(car.steeringAngle, glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(car.rigidbody, nullptr);
        EXPECT_EQ(car.rigidbody->Velocity(), glm::vec3(0.0f));
        EXPECT_EQ(&car.rigidbody->GetSceneObject(), &car.transform->GetSceneObject());
        const auto* view = car.transform->GetSceneObject().GetComponent<TrafficCarView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->trafficCarEntity, cars[i]);
        EXPECT_EQ(view->trafficCarPool, &world.GetPool<TrafficCarComponent>());
        EXPECT_FALSE(car.transform->GetSceneObject().IsTemplate());
    }
}

TEST_F(TrafficSpawnTest, TwoWayTurnsTheCarsOfOddSidesAround) {
    AddLanes({-3.3f, -1.1f, 1.1f, 3.3f, 5.5f}, {1, 3, 0, -1, 2});
    AddTemplates(5);
    Spawn(GameType::TwoWay);
    const float want[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
    const std::vector<int> cars = Cars();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Car(cars[i]).direction, want[i]);
        EXPECT_NEAR(Car(cars[i]).transform->Forward().z, want[i], 1e-5f) << "faces the way it drives";
    }
}

TEST_F(TrafficSpawnTest, NoTemplatesStillMakeTheSettings) {
    AddLanes({0.0f}, {0});
    Spawn(GameType::OneWay);
    EXPECT_EQ(world.Filter<TrafficCarMoveComponent>().Count(), 1);
    EXPECT_TRUE(world.Filter<TrafficCarComponent>().IsEmpty());
}

class TrafficMoveTest : public TrafficFixture {
protected:
    void Start(GameType type, int templates, std::vector<float> lanes = {-3.3f, -1.1f, 1.1f, 3.3f},
               std::vector<int> sides = {1, 1, 0, 0}) {
        AddLanes(lanes, sides);
        AddTemplates(templates);
        data.gameType = type;
        data.playerSpawnPosition = {1.1f, 0.5f, 0.0f};
        init.Add<TrafficCarInitSystem>();
        init.Init();
        fixed.Add<TrafficCarMoveSystem>();
        fixed.Init();
    }
    TrafficCarMoveComponent& Settings() {
        return world.GetPool<TrafficCarMoveComponent>().Get(*world.Filter<TrafficCarMoveComponent>().begin());
    }
    void Place(int entity, glm::vec3 position) { Car(entity).transform->SetPosition(position); }
};

TEST_F(TrafficMoveTest, RecyclesCarsMoreThanFiftyBehindOntoTheLanesInRotation) {
    Start(GameType::OneWay, 4, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    Engine::SceneObject& car = AddPlayer({0.0f, 0.5f, 1000.0f});
    car.GetComponent<Engine::RigidBody>()->SetVelocity({0.0f, 0.0f, 50.0f});
    const std::vector<int> cars = Cars();
    Place(cars[0], {0.0f, 0.5f, 950.0f});   // exactly 50 behind: stays
    Place(cars[1], {2.0f, 0.5f, 949.99f});  // 50.01 behind: recycled first
    Place(cars[2], {-2.0f, 0.5f, 500.0f});
    Place(cars[3], {0.0f, 0.5f, 100.0f});
    Car(cars[3]).isCrash = true;
    Car(cars[3]).changingLines = ChangingLines::Left;
    Car(cars[3]).rigidbody->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    fixed.Run();

    EXPECT_EQ(Car(cars[0]).transform->Position().z, 950.0f);
    struct Want {
        int car, lane;
        float x, z;
    };
    // Lanes 0, 1, 2 at offsets 0, +40, -80 beyond the player's z + 300.
    const Want wants[] = {{cars[1], 0, -2.0f, 1300.0f}, {cars[2], 1, 0.0f, 1340.0f}, {cars[3], 2, 2.0f, 1220.0f}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.lane);
        TrafficCarComponent& c = Car(w.car);
        EXPECT_EQ(c.currentLineIndex, w.lane);
        EXPECT_FLOAT_EQ(c.transform->Position().x, w.x);
        EXPECT_FLOAT_EQ(c.transform->Position().y, 0.5f);
        EXPECT_FLOAT_EQ(c.transform->Position().z, w.z);
        EXPECT_FLOAT_EQ(c.speed, 35.0f);
        EXPECT_EQ(c.timer, 2.0f);
        EXPECT_EQ(c.changingLines, ChangingLines::Straight);
        EXPECT_FALSE(c.isCrash);
    }
    EXPECT_EQ(Settings().trafficCarIndex, 3u);
    // The crashed car was stopped before it moved; its spin is left as it was.
    EXPECT_EQ(Car(cars[3]).rigidbody->Velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(Car(cars[3]).rigidbody->AngularVelocity().y, 2.0f);

    // The fourth recycled car goes to lane 0 again, at offset 0, once the first has left that place.
    Place(cars[1], {-2.0f, 0.5f, 1320.0f});
    Place(cars[0], {0.0f, 0.5f, 900.0f});
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).currentLineIndex, 0);
    EXPECT_FLOAT_EQ(Car(cars[0]).transform->Position().z, 1300.0f);
    EXPECT_EQ(Settings().trafficCarIndex, 4u);
}

// Recycling takes the lanes in turn, so with more cars than lanes recycled at once (the first step
// after the countdown) a car would land on one recycled before it; it moves the least that clears
// the others, and no two bodies ever overlap.
TEST_F(TrafficMoveTest, CarsRecycledTogetherNeverLandOnEachOther) {
    Start(GameType::OneWay, 9, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    AddPlayer({0.0f, 0.5f, 1000.0f}).GetComponent<Engine::RigidBody>()->SetVelocity({0.0f, 0.0f, 30.0f});
    for (int car : Cars()) Place(car, {0.0f, 0.5f, 100.0f + 5.0f * static_cast<float>(car)});
    fixed.Run();
    EXPECT_EQ(Settings().trafficCarIndex, 9u);
    const std::vector<int> cars = Cars();
    for (std::size_t a = 0; a < cars.size(); ++a) {
        const glm::vec3 pa = Car(cars[a]).transform->Position();
        EXPECT_EQ(Car(cars[a]).currentLineIndex, static_cast<int>(a % 3)) << "the lanes still go in turn";
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            const glm::vec3 pb = Car(cars[b]).transform->Position();
            // Two 4.5 m cars and the 1 m gap.
            EXPECT_FALSE(pa.x == pb.x && std::fabs(pa.z - pb.z) < 5.49f) << a << " and " << b << " at z " << pa.z;
        }
    }
    // Lane 0's three: on the place, one gap ahead (ahead wins a tie), then one behind the first.
    EXPECT_FLOAT_EQ(Car(cars[0]).transform->Position().z, 1300.0f);
    EXPECT_FLOAT_EQ(Car(cars[3]).transform->Position().z, 1305.5f);
    EXPECT_FLOAT_EQ(Car(cars[6]).transform->Position().z, 1294.5f);
}

// A recycled car is moved only when its body would overlap another's, and then by the least that
// clears it, toward whichever side is nearer.
TEST_F(TrafficMoveTest, ARecycledCarMovesOnlyOffABodyItWouldOverlap) {
    AddTemplate("Bus", {1.8f, 3.0f, 11.0f});
    Start(GameType::OneWay, 2, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    AddPlayer({0.0f, 0.5f, 1000.0f});
    const std::vector<int> cars = Cars();
    const int bus = cars[0], other = cars[1], recycled = cars[2];
    EXPECT_FLOAT_EQ(Car(bus).halfLength, 5.5f);
    EXPECT_FLOAT_EQ(Car(recycled).halfLength, 2.25f);
    struct Case {
        const char* what;
        int blocker;
        float dx, dz;  // the blocker from the place, lane 0 at z 1300
        float wantZ;
    };
    const Case cases[] = {
        {"a car 5 m on: 0.5 back clears the 5.5 the two need", other, 0.0f, 5.0f, 1299.5f},
        {"a car 11 m on: clear", other, 0.0f, 11.0f, 1300.0f},
        {"a car 13 m on: clear", other, 0.0f, 13.0f, 1300.0f},
        {"a car 4 m back: 1.5 on", other, 0.0f, -4.0f, 1301.5f},
        {"a car on the very place: ahead wins the tie", other, 0.0f, 0.0f, 1305.5f},
        {"a car halfway to the next lane", other, 1.0f, 0.0f, 1305.5f},
        {"a car in the next lane", other, 2.0f, 0.0f, 1300.0f},
        {"a bus 8 m on: its length counts", bus, 0.0f, 8.0f, 1299.25f},
        {"a bus 11 m on: clear", bus, 0.0f, 11.0f, 1300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings().trafficCarIndex = 0;
        Place(bus, {40.0f, 0.5f, 1300.0f});  // out of the way
        Place(other, {50.0f, 0.5f, 1300.0f});
        Place(c.blocker, {-2.0f + c.dx, 0.5f, 1300.0f + c.dz});
        Place(recycled, {-2.0f, 0.5f, 0.0f});
        fixed.Run();
        EXPECT_EQ(Settings().trafficCarIndex, 1u);
        EXPECT_FLOAT_EQ(Car(recycled).transform->Position().x, -2.0f);
        EXPECT_FLOAT_EQ(Car(recycled).transform->Position().z, c.wantZ);
    }
}

// No room within the cap of a place: the car waits where it is, and the next step tries the next
// lane in the rotation.
TEST_F(TrafficMoveTest, ARecycledCarWaitsOutAJamAtItsPlace) {
    Start(GameType::OneWay, 14, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    AddPlayer({0.0f, 0.5f, 1000.0f});
    const std::vector<int> cars = Cars();
    // Thirteen cars bumper to bumper from 33 m behind the place to 33 m beyond it.
    for (int i = 1; i < 14; ++i) Place(cars[i], {-2.0f, 0.5f, 1300.0f + 5.5f * static_cast<float>(i - 7)});
    Place(cars[0], {-2.0f, 0.5f, 940.0f});
    Car(cars[0]).isCrash = true;
    fixed.Run();
    EXPECT_FLOAT_EQ(Car(cars[0]).transform->Position().z, 940.0f);
    EXPECT_TRUE(Car(cars[0]).isCrash) << "nothing of a recycle happened";
    EXPECT_EQ(Settings().trafficCarIndex, 1u);
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).currentLineIndex, 1);
    EXPECT_FLOAT_EQ(Car(cars[0]).transform->Position().z, 1340.0f);
    for (int i = 1; i < 14; ++i) EXPECT_FLOAT_EQ(Car(cars[i]).transform->Position().x, -2.0f);
}

// Two players recycle in turn within one step: a car brought back for the second must clear the
// one just brought back for the first, where it now stands, and the queue sees both where they end.
TEST_F(TrafficMoveTest, TheSecondPlayersRecyclingSeesTheFirstPlayers) {
    Start(GameType::Multiplayer, 3, {0.0f}, {0});
    AddPlayer({0.0f, 0.5f, 1000.0f});
    AddPlayer({0.0f, 0.5f, 1002.0f});
    const std::vector<int> cars = Cars();
    Place(cars[0], {0.0f, 0.5f, 0.0f});    // behind both: back at 1300 for the first
    Place(cars[1], {0.0f, 0.5f, 951.0f});  // 49 behind the first, 51 behind the second
    Place(cars[2], {0.0f, 0.5f, 955.0f});  // would hold up the second where it stood
    fixed.Run();
    EXPECT_FLOAT_EQ(Car(cars[0]).transform->Position().z, 1300.0f);
    EXPECT_FLOAT_EQ(Car(cars[1]).transform->Position().z, 1305.5f) << "its place, 1302, is 2 from the first";
    EXPECT_EQ(Settings().trafficCarIndex, 2u);
    EXPECT_EQ(Car(cars[0]).rigidbody->Velocity(), glm::vec3(0.0f, 0.0f, 2.5f)) << "held up by the one now ahead";
    EXPECT_EQ(Car(cars[1]).rigidbody->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Car(cars[2]).rigidbody->Velocity(), glm::vec3(0.0f));
}

TEST_F(TrafficMoveTest, TheCounterWrapsAndStillPicksALane) {
    Start(GameType::OneWay, 1, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    AddPlayer({0.0f, 0.5f, 1000.0f});
    Settings().trafficCarIndex = 0xFFFFFFFFu;  // 4294967295 mod 3 = 0
    fixed.Run();
    EXPECT_EQ(Car(Cars()[0]).currentLineIndex, 0);
    EXPECT_EQ(Settings().trafficCarIndex, 0u);
}

TEST_F(TrafficMoveTest, NothingHappensDuringTheCountdown) {
    Start(GameType::OneWay, 2);
    AddPlayer({0.0f, 0.5f, 1000.0f}, true);
    const std::vector<int> cars = Cars();
    Car(cars[0]).isCrash = true;
    Car(cars[0]).rigidbody->SetVelocity({0.0f, 0.0f, 3.0f});
    Place(cars[1], {1.1f, 0.5f, -40.0f + 5.0f});
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).transform->Position().z, -40.0f) << "no recycling";
    EXPECT_EQ(Car(cars[0]).rigidbody->Velocity().z, 3.0f) << "no crash stop";
    EXPECT_EQ(Settings().trafficCarIndex, 0u);
}

TEST_F(TrafficMoveTest, ACarCloseBehindAnotherInItsLaneSlowsToHalfItsSpeed) {
    Start(GameType::OneWay, 3);
    AddPlayer({0.0f, 0.5f, 0.0f});
    const std::vector<int> cars = Cars();
    Place(cars[0], {1.1f, 0.5f, 100.0f});
    Place(cars[1], {1.1f, 0.5f, 109.9f});
    Place(cars[2], {1.1f, 0.5f, 200.0f});
    for (int c : cars) {
        Car(c).speed = 20.0f;
        Car(c).rigidbody->SetVelocity({0.3f, 0.0f, 20.0f});
    }
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).rigidbody->Velocity(), glm::vec3(0.0f, 0.0f, 10.0f)) << "lateral motion replaced";
    EXPECT_EQ(Car(cars[1]).rigidbody->Velocity(), glm::vec3(0.3f, 0.0f, 20.0f)) << "the front car goes on";
    EXPECT_EQ(Car(cars[2]).rigidbody->Velocity(), glm::vec3(0.3f, 0.0f, 20.0f));

    Place(cars[1], {1.1f, 0.5f, 110.0f});
    Car(cars[0]).rigidbody->SetVelocity({0.0f, 0.0f, 20.0f});
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).rigidbody->Velocity().z, 20.0f) << "10.0 apart: not queued";
}

TEST_F(TrafficMoveTest, TwoWayOncomingCarsArePushedAlongTheirWay) {
    Start(GameType::TwoWay, 2);
    AddPlayer({0.0f, 0.5f, 0.0f});
    const std::vector<int> cars = Cars();  // car 0 on lane 0, oncoming
    Place(cars[0], {-3.3f, 0.5f, 100.0f});
    Place(cars[1], {-3.3f, 0.5f, 105.0f});
    Car(cars[0]).speed = 20.0f;
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).direction, -1.0f);
    EXPECT_EQ(Car(cars[0]).rigidbody->Velocity(), glm::vec3(0.0f, 0.0f, -10.0f));
}

TEST_F(TrafficMoveTest, TwoWayRecyclingTurnsCarsToTheirLanesWay) {
    Start(GameType::TwoWay, 2);
    AddPlayer({0.0f, 0.5f, 1000.0f});
    fixed.Run();  // car 0 (-40) and car 1 (+80) are both far behind: lanes 0 then 1, both oncoming
    for (int c : Cars()) {
        EXPECT_EQ(Car(c).direction, -1.0f);
        EXPECT_NEAR(Car(c).transform->Forward().z, -1.0f, 1e-5f);
    }
}

TEST_F(TrafficMoveTest, ALostCarComesBackOnTheRoad) {
    Start(GameType::OneWay, 1);
    AddPlayer({0.0f, 0.5f, 0.0f});
    const int car = Cars()[0];
    const float nan = std::nanf("");
    Place(car, {nan, 0.5f, nan});
    Car(car).rigidbody->SetVelocity({nan, 0.0f, nan});
    fixed.Run();
    const glm::vec3 p = Car(car).transform->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(p.z, 300.0f);
    EXPECT_EQ(Car(car).rigidbody->Velocity(), glm::vec3(0.0f));
}

TEST_F(TrafficMoveTest, ACarFarAheadIsBroughtBackLikeOneLeftBehind) {
    Start(GameType::OneWay, 2, {-2.0f, 0.0f, 2.0f}, {0, 0, 0});
    AddPlayer({0.0f, 0.5f, 1000.0f}).GetComponent<Engine::RigidBody>()->SetVelocity({0.0f, 0.0f, 10.0f});
    const std::vector<int> cars = Cars();
    Place(cars[0], {0.0f, 0.5f, 2500.0f});   // exactly 1500 ahead: stays
    Place(cars[1], {2.0f, 0.5f, 2500.01f});  // beyond: recycled as the next in the rotation
    Car(cars[1]).changingLines = ChangingLines::Right;
    fixed.Run();
    EXPECT_EQ(Car(cars[0]).transform->Position().z, 2500.0f);
    const TrafficCarComponent& back = Car(cars[1]);
    EXPECT_EQ(back.currentLineIndex, 0);
    EXPECT_FLOAT_EQ(back.transform->Position().x, -2.0f);
    EXPECT_FLOAT_EQ(back.transform->Position().z, 1300.0f);
    EXPECT_FLOAT_EQ(back.speed, 7.0f);
    EXPECT_EQ(back.changingLines, ChangingLines::Straight);
    EXPECT_EQ(Settings().trafficCarIndex, 1u);
}

// A player who stops after a fast stretch: the traffic recycled at the fast pace drives away, and
// comes back around the player instead of leaving the road empty for good.
TEST_F(TrafficMoveTest, TrafficStaysAroundAPlayerWhoSlowsDown) {
    Start(GameType::OneWay, 6);
    fixed.Add<TrafficCarLineChangeSystem>();
    AddPlayer({1.1f, 0.5f, 0.0f});  // standing still
    for (int car : Cars()) {
        Car(car).speed = 40.0f;  // as if recycled behind a player at 200 km/h
        Car(car).rigidbody->SetVelocity({0.0f, 0.0f, 40.0f});
    }
    Engine::CreateObject("Driver").AddComponent<Testing::FixedDriver>().onFixed = [this] { fixed.Run(); };
    float farthest = 0.0f;
    for (int frame = 0; frame < 50 * 90; ++frame) {
        app.RunFrame();
        for (int car : Cars()) farthest = std::max(farthest, Car(car).transform->Position().z);
    }
    EXPECT_LT(farthest, 1500.0f + 1.0f) << "no car gets more than a step beyond 1500 m ahead";
    for (int car : Cars()) {
        SCOPED_TRACE(car);
        EXPECT_LE(Car(car).transform->Position().z, 1500.0f);
        EXPECT_FLOAT_EQ(Car(car).speed, 5.0f) << "every car came back at the standing player's pace";
    }
    EXPECT_GE(Settings().trafficCarIndex, 6u);
}

class LaneChangeRunTest : public TrafficFixture {
protected:
    void Start(GameType type, int templates) {
        AddLanes({-3.3f, -1.1f, 1.1f, 3.3f}, {1, 1, 0, 0});
        AddTemplates(templates);
        data.gameType = type;
        data.playerSpawnPosition = {1.1f, 0.5f, 0.0f};
        init.Add<TrafficCarInitSystem>();
        init.Init();
        fixed.Add<TrafficCarLineChangeSystem>();
        fixed.Init();
        driver = &Engine::CreateObject("Driver").AddComponent<Testing::FixedDriver>();
        driver->onFixed = [this] { fixed.Run(); };
    }
    Testing::FixedDriver* driver = nullptr;
};

TEST_F(LaneChangeRunTest, TwoWayTrafficIsLeftAlone) {
    Start(GameType::TwoWay, 2);
    const int car = Cars()[1];
    Car(car).timer = 0.0f;
    Car(car).steeringAngle = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Car(car).rigidbody->SetVelocity({0.0f, 0.0f, 3.0f});
    const glm::quat rotation = Car(car).transform->Rotation();
    fixed.Run();
    EXPECT_EQ(Car(car).timer, 0.0f);
    EXPECT_EQ(Car(car).changingLines, ChangingLines::Straight);
    EXPECT_EQ(Car(car).rigidbody->Velocity(), glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(Car(car).transform->Rotation(), rotation);
}

TEST_F(LaneChangeRunTest, CarsCruiseTowardTheirSpeedAndSettleTheirSpin) {
    Start(GameType::OneWay, 1);
    const int car = Cars()[0];
    Car(car).speed = 20.0f;
    Car(car).rigidbody->SetAngularVelocity({0.0f, 1.0f, 0.0f});
    // A collision turned it; with no wanted heading yet, the turn stays.
    Car(car).transform->SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)));
    fixed.Run();
    const float dt = Engine::Time::FixedDeltaTime();
    EXPECT_NEAR(Yaw(Car(car).transform->Rotation()), 10.0f, 1e-3f);
    EXPECT_NEAR(Car(car).rigidbody->AngularVelocity().y, 1.0f - 10.0f * dt, 1e-5f);
    // From rest the blend is a plain one toward forward × speed.
    const glm::vec3 forward = Car(car).transform->Forward();
    EXPECT_NEAR(glm::length(Car(car).rigidbody->Velocity() - forward * 20.0f * 3.0f * dt), 0.0f, 1e-4f);

    app.RunFrames(250);  // 5 s
    const glm::vec3 v = Car(car).rigidbody->Velocity();
    EXPECT_NEAR(glm::length(v), 20.0f, 0.05f);
    EXPECT_NEAR(Car(car).rigidbody->AngularVelocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(v.y, 0.0f);
}

// Rotation, spin and velocity are blended and written every step, however close they already
// are: leaving out a difference too small to see still changes how a seeded run turns out.
TEST_F(LaneChangeRunTest, TheBlendsActOnDifferencesHoweverSmall) {
    Start(GameType::OneWay, 1);
    const int car = Cars()[0];
    const float dt = Engine::Time::FixedDeltaTime();
    Car(car).speed = 20.0f;
    Car(car).steeringAngle = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat leaning = glm::angleAxis(glm::radians(1e-4f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 spin{0.0f, 5e-5f, 0.0f};
    const glm::vec3 velocity{0.0f, 0.0f, 20.00005f};
    Car(car).transform->SetRotation(leaning);
    Car(car).rigidbody->SetAngularVelocity(spin);
    Car(car).rigidbody->SetVelocity(velocity);
    const glm::quat wantRotation =
        Engine::Blend::Rotation(Car(car).transform->Rotation(), Car(car).steeringAngle, 3.0f * dt);
    fixed.Run();
    const glm::quat turned = Car(car).transform->Rotation();
    EXPECT_NE(turned, leaning) << "a turn of 1e-4 degrees is still blended away";
    EXPECT_NEAR(glm::angle(turned), glm::radians(1e-4f) * (1.0f - 3.0f * dt), 1e-8f);
    EXPECT_EQ(turned, glm::normalize(wantRotation));
    EXPECT_FLOAT_EQ(Car(car).rigidbody->AngularVelocity().y, 5e-5f * (1.0f - 10.0f * dt))
        << "a slow spin settles by the blend, not to zero at once";
    EXPECT_EQ(Car(car).rigidbody->AngularVelocity(), Engine::Blend::Spherical(spin, glm::vec3(0.0f), 10.0f * dt));
    const glm::vec3 cruise = TrafficCarLineChangeSystem::Forward(turned) * 20.0f;
    EXPECT_EQ(Car(car).rigidbody->Velocity(), Engine::Blend::Spherical(velocity, cruise, 3.0f * dt))
        << "a velocity a hair from the cruise is still blended toward it";
    EXPECT_NE(Car(car).rigidbody->Velocity(), velocity);
}

TEST_F(LaneChangeRunTest, AFreeLaneIsReachedThroughTheHeadingAlone) {
    Start(GameType::OneWay, 1);
    const int car = Cars()[0];  // lane 0, far left: only a change to the right can happen
    Car(car).speed = 15.0f;
    Car(car).rigidbody->SetVelocity({0.0f, 0.0f, 15.0f});
    Car(car).timer = 0.0f;
    bool sawRight = false;
    float maxYaw = 0.0f;
    for (int step = 0; step < 50 * 30 && Car(car).currentLineIndex == 0; ++step) {
        const float before = Car(car).timer;
        app.RunFrame();
        sawRight = sawRight || Car(car).changingLines == ChangingLines::Right;
        maxYaw = std::max(maxYaw, std::fabs(std::remainder(Yaw(Car(car).transform->Rotation()), 360.0f)));
        if (before <= 0.0f && Car(car).changingLines == ChangingLines::Straight && Car(car).currentLineIndex == 0) {
            // Drew Left on lane 0: the change ended at once with a fresh wait, lane unchanged.
            EXPECT_GE(Car(car).timer, 20.0f);
            Car(car).timer = 0.0f;
        }
    }
    ASSERT_TRUE(sawRight);
    EXPECT_EQ(Car(car).currentLineIndex, 1);
    EXPECT_EQ(Car(car).changingLines, ChangingLines::Straight);
    EXPECT_GE(Car(car).transform->Position().x, -1.1f - 15.0f / 30.0f - 0.05f);
    EXPECT_LE(maxYaw, 1.0f + 1e-3f) << "the heading never leans more than the wanted 1°";
}

TEST_F(LaneChangeRunTest, AnyTrafficCarAheadOnTheProbedLineCancelsTheChange) {
    Start(GameType::OneWay, 2);
    const std::vector<int> cars = Cars();
    const int car = cars[0];
    Car(car).transform->SetPosition({-1.1f, 0.5f, 0.0f});
    Car(car).currentLineIndex = 1;
    Car(cars[1]).transform->SetPosition({50.0f, 0.5f, 0.0f});  // out of the way
    // Far ahead in the lane to the left and in the one to the right: either draw is blocked.
    for (float x : {-3.3f, 1.1f}) {
        Engine::SceneObject& blocker = Engine::Instantiate(*data.trafficCars[1], {x, 0.5f, 900.0f},
                                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        (void)blocker;
    }
    app.RunFrame();  // bodies join the world
    for (int attempt = 0; attempt < 8; ++attempt) {
        Car(car).timer = 0.0f;
        fixed.Run();
        EXPECT_EQ(Car(car).changingLines, ChangingLines::Straight);
        EXPECT_EQ(Car(car).currentLineIndex, 1);
        EXPECT_GE(Car(car).timer, 20.0f) << "a fresh wait after each cancelled try";
        EXPECT_EQ(Car(car).steeringAngle, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// A car beside the mover in the target lane takes it as surely as one ahead; one wholly behind
// the probe's starting sphere (its back 3.245 m from the car's centre here) does not.
struct ProbeOffset {
    float dz;
    bool cancels;
};
void PrintTo(const ProbeOffset& offset, std::ostream* out) { *out << "dz " << offset.dz; }
class LaneProbeTest : public LaneChangeRunTest, public ::testing::WithParamInterface<ProbeOffset> {};

TEST_P(LaneProbeTest, ACarBesideOrAheadInTheTargetLaneCancelsTheChange) {
    Start(GameType::OneWay, 2);
    const std::vector<int> cars = Cars();
    const int car = cars[0];
    Car(car).transform->SetPosition({-1.1f, 0.5f, 0.0f});
    Car(car).currentLineIndex = 1;
    Car(car).timer = 100.0f;
    Car(cars[1]).transform->SetPosition({50.0f, 0.5f, 0.0f});  // out of the way
    // In the lanes on both sides, so that either draw meets one.
    for (float x : {-3.3f, 1.1f}) {
        Engine::Instantiate(*data.trafficCars[1], {x, 0.5f, GetParam().dz}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    app.RunFrame();  // bodies join the world
    Car(car).timer = 0.0f;
    fixed.Run();
    EXPECT_EQ(Car(car).changingLines == ChangingLines::Straight, GetParam().cancels);
    EXPECT_EQ(Car(car).currentLineIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LaneProbeTest,
                         ::testing::Values(ProbeOffset{-8.0f, false}, ProbeOffset{-3.4f, false},
                                           ProbeOffset{-3.1f, true}, ProbeOffset{-1.0f, true}, ProbeOffset{0.0f, true},
                                           ProbeOffset{2.0f, true}, ProbeOffset{3.1f, true}, ProbeOffset{3.4f, true},
                                           ProbeOffset{30.0f, true}));

// The probe looks only at the layers the traffic is on: a car put on a layer of its own is
// still seen, on either side.
TEST_F(LaneChangeRunTest, TrafficOnLayersOfTheirOwnStillTakesTheLane) {
    Start(GameType::OneWay, 3);
    const std::vector<int> cars = Cars();
    const int car = cars[0];
    Car(car).transform->SetPosition({-1.1f, 0.5f, 0.0f});
    Car(car).currentLineIndex = 1;
    const float xs[] = {-3.3f, 1.1f};
    const int layers[] = {25, 26};
    for (int i = 0; i < 2; ++i) {
        Car(cars[i + 1]).transform->SetPosition({xs[i], 0.5f, 900.0f});
        Car(cars[i + 1]).transform->GetSceneObject().SetLayer(layers[i]);
    }
    app.RunFrame();  // the bodies take the new layers
    for (int attempt = 0; attempt < 8; ++attempt) {
        Car(car).timer = 0.0f;
        fixed.Run();
        EXPECT_EQ(Car(car).changingLines, ChangingLines::Straight);
        EXPECT_EQ(Car(car).currentLineIndex, 1);
    }
}

}
}
