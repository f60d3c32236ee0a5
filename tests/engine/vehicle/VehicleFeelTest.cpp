// Feel targets, measured by simulation on a flat road. Each catalogue car is driven at each of its
// engine levels' top speeds, read from the shipped catalogue.
#include "VehicleTestTrack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace Korvan::Engine;
using namespace Korvan::Engine::Testing;

namespace {

struct CatalogueCar {
    std::string name;
    std::vector<float> levelSpeeds;  // km/h: the template's top speed at engine levels 1..5
};

std::vector<CatalogueCar> Catalogue() {
    std::ifstream in(std::string(KORVAN_SOURCE_DIR) + "/assets/PlayerCars.json");
    const auto root = nlohmann::json::parse(in);
    std::vector<CatalogueCar> cars;
    for (const auto& entry : root["cars"]) {
        const float base = entry["upgradeConfiguration"]["speed"].get<float>();
        const float top = entry["upgradeConfiguration"]["maxUpgradeSpeed"].get<float>();
        CatalogueCar car{entry["car"].get<std::string>(), {base}};
        // The engine upgrade rule: base + (upper - base) / 5 * level, from level 2 on.
        for (int level = 2; level <= 5; ++level) car.levelSpeeds.push_back(base + (top - base) / 5.0f * level);
        cars.push_back(car);
    }
    return cars;
}

float Seconds(int steps) { return steps * 0.02f; }

}

TEST(VehicleFeel, TheStarterCarAcceleratesAsTargeted) {
    const CatalogueCar starter = Catalogue().front();
    ASSERT_EQ(starter.name, "CarCompact");
    const CarTuning& tuning = ShippedTunings().Get(starter.name);
    const float top = starter.levelSpeeds[0];

    auto drive = [&](bool boost, int steps, int& to100, float& fastest) {
        TestTrack track(tuning, top);
        track.controls.own.throttle = 1.0f;
        track.controls.own.boost = boost ? 1.0f : 0.0f;
        to100 = -1;
        fastest = 0.0f;
        int to90 = -1;
        for (int i = 1; i <= steps; ++i) {
            track.world.Step();
            const float v = track.car->SpeedKmh();
            fastest = std::max(fastest, v);
            if (to100 < 0 && v >= 100.0f) to100 = i;
            if (to90 < 0 && v >= 0.9f * top) to90 = i;
        }
        return to90;
    };
    int to100 = 0, boostedTo100 = 0;
    float fastest = 0, boostedFastest = 0;
    const int to90 = drive(false, 2000, to100, fastest);
    drive(true, 2000, boostedTo100, boostedFastest);

    EXPECT_GE(Seconds(to100), 5.0f);
    EXPECT_LE(Seconds(to100), 9.0f);
    ASSERT_GT(to90, 0);
    EXPECT_LE(Seconds(to90), 40.0f);
    EXPECT_LE(fastest, 1.02f * top);
    // Boost: at least a fifth quicker, and the stated gain in reachable speed.
    EXPECT_LE(Seconds(boostedTo100), 0.8f * Seconds(to100));
    EXPECT_GT(boostedFastest, top + 0.9f * tuning.boostTopSpeedGain);
    EXPECT_LT(boostedFastest, 1.02f * (top + tuning.boostTopSpeedGain));
}

TEST(VehicleFeel, EveryCarAtEveryEngineLevelStaysStraightAndUpright) {
    for (const CatalogueCar& entry : Catalogue()) {
        const CarTuning& tuning = ShippedTunings().Get(entry.name);
        ASSERT_EQ(tuning.name, entry.name);
        for (std::size_t level = 0; level < entry.levelSpeeds.size(); ++level) {
            const float top = entry.levelSpeeds[level];
            SCOPED_TRACE(testing::Message() << entry.name << " level " << level + 1 << " top " << top);
            TestTrack track(tuning, top);
            track.controls.own.throttle = 1.0f;
            float drift = 0.0f;
            for (int i = 0; i < 1500; ++i) {  // 30 s, centred steering
                track.world.Step();
                drift = std::max(drift, std::fabs(track.chassis->Position().x));
            }
            EXPECT_LT(drift, 0.5f);
            track.Steps(500);  // on to top speed
            EXPECT_GT(track.car->SpeedKmh(), 0.9f * top);

            // Full lock at top speed, then a full-lock slalom: wheels stay down, the car upright.
            int longestLift = 0, lift = 0;
            float lowestUp = 1.0f;
            for (int i = 0; i < 400; ++i) {
                track.controls.own.steering = i < 150 ? 1.0f : ((i / 40) % 2 ? 1.0f : -1.0f);
                track.world.Step();
                lift = track.car->WheelsInContact() < 4 ? lift + 1 : 0;
                longestLift = std::max(longestLift, lift);
                lowestUp = std::min(lowestUp, track.Up());
            }
            EXPECT_LE(longestLift, 3);  // 0.06 s: momentary at most
            EXPECT_GT(lowestUp, 0.97f);  // under 15 degrees of roll or pitch
        }
    }
}

TEST(VehicleFeel, EveryCarBrakesFrom120To30InUnder4Seconds) {
    for (const CatalogueCar& entry : Catalogue()) {
        SCOPED_TRACE(entry.name);
        TestTrack track(ShippedTunings().Get(entry.name), entry.levelSpeeds[0]);
        track.controls.own.throttle = 1.0f;
        for (int i = 0; i < 3000 && track.car->SpeedKmh() < 120.0f; ++i) track.world.Step();
        ASSERT_GE(track.car->SpeedKmh(), 120.0f);
        track.controls.own = CarInputs{0, 1, 0, 0, 0};
        int steps = 0;
        while (track.car->SpeedKmh() > 30.0f && steps < 1000) {
            track.world.Step();
            ++steps;
        }
        EXPECT_LT(Seconds(steps), 4.0f);
        EXPECT_LT(std::fabs(track.chassis->Position().x), 0.5f);  // and straight
    }
}

// The crash is one contact; the car bounces a few centimetres back and, under full throttle,
// rolls into the standing car once more, slowly, a third to two thirds of a second later.
TEST(VehicleFeel, ATopSpeedCrashIntoAStandingCarIsOneHardContactAndNoTunnel) {
    for (const CatalogueCar& entry : Catalogue()) {
        const float top = entry.levelSpeeds.back();
        SCOPED_TRACE(testing::Message() << entry.name << " at " << top);
        const CarTuning& tuning = ShippedTunings().Get(entry.name);
        TestTrack track(tuning, top);
        // A traffic car at rest, as the traffic bodies are: no gravity, height and tilt locked.
        BodySettings traffic;
        traffic.mass = 0.0f;
        ColliderShape box;
        box.halfExtents = {0.9f, 0.75f, 2.2f};
        traffic.shapes.push_back(box);
        traffic.layer = 10;
        PhysicsBody* standing = track.world.CreateBody(traffic, {0, 0.95f, 400}, glm::quat(1, 0, 0, 0));
        track.chassis->SetPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
        track.chassis->SetVelocity({0, 0, top / 3.6f});
        track.controls.own.throttle = 1.0f;
        int hard = 0;
        int soft = 0;
        for (int i = 0; i < 600; ++i) {
            track.world.Step();
            for (const ContactEvent& e : track.world.ContactBegins()) {
                if (e.a != standing && e.b != standing) continue;
                const bool crash = e.relativeSpeed > 5.0f;
                if (!crash) {
                    EXPECT_EQ(hard, 1) << "a slow touch before the crash";
                    EXPECT_LT(e.relativeSpeed, 1.5f);
                }
                ++(crash ? hard : soft);
            }
        }
        EXPECT_EQ(hard, 1);
        EXPECT_LE(soft, 1);
        EXPECT_LT(track.chassis->Position().z, 400.0f);
    }
}
