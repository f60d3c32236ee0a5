#include "game/traffic/TrafficIndex.h"

#include "TrafficFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Korvan::GameScene::Systems {
namespace {

using Testing::TrafficFixture;

struct Standing {
    glm::vec3 at;
    float halfLength = 2.25f;
};

// Room as the rule defines it, every car against every other, round after round: what the index
// must answer bit for bit while looking at far fewer cars.
std::optional<float> PlainClearZ(glm::vec3 place, float halfLength, int self, const std::vector<Standing>& cars) {
    const auto pastOverlaps = [&](float z, float toward) {
        float past = z;
        for (int other = 0; other < static_cast<int>(cars.size()); ++other) {
            const Standing& car = cars[static_cast<std::size_t>(other)];
            const float reach = halfLength + car.halfLength + 1.0f;
            if (other == self || !(std::fabs(car.at.x - place.x) < 1.8f && std::fabs(car.at.z - z) < reach - 0.01f)) {
                continue;
            }
            past = toward > 0.0f ? std::max(past, car.at.z + reach) : std::min(past, car.at.z - reach);
        }
        return past;
    };
    const auto nearestClear = [&](float toward) -> std::optional<float> {
        for (float z = place.z;;) {
            const float past = pastOverlaps(z, toward);
            if (past == z) return z;
            if (std::fabs(past - place.z) > 30.0f) return std::nullopt;
            z = past;
        }
    };
    const std::optional<float> ahead = nearestClear(1.0f);
    if (ahead && *ahead == place.z) return ahead;
    const std::optional<float> behind = nearestClear(-1.0f);
    if (!ahead || !behind) return ahead ? ahead : behind;
    return *ahead - place.z <= place.z - *behind ? ahead : behind;
}

bool SameBits(std::optional<float> a, std::optional<float> b) {
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(float)) == 0);
}

std::string Show(std::optional<float> z) { return z ? std::to_string(*z) : "none"; }

class TrafficIndexTest : public TrafficFixture {
protected:
    // The cars as traffic entities standing where listed, in place of any before; slot i is cars[i].
    void Stand(const std::vector<Standing>& cars) {
        auto& pool = world.GetPool<TrafficCarComponent>();
        for (int entity : entities_) pool.Del(entity);
        entities_.clear();
        for (const Standing& standing : cars) {
            const int entity = world.NewEntity();
            TrafficCarComponent& car = pool.Add(entity);
            car.transform = &Engine::CreateObject("Car").GetTransform();
            car.transform->SetPosition(standing.at);
            car.halfLength = standing.halfLength;
            entities_.push_back(entity);
        }
        Engine::Filter& traffic = world.Filter<TrafficCarComponent>();
        ASSERT_EQ(traffic.Entities(), entities_);
        index.Build(pool, traffic);
    }

    TrafficIndex index;

private:
    std::vector<int> entities_;
};

// A place on the lane at x 0, z 100, for a car of half-length 2.25: with another of the same the
// two need 5.5 between centres.
TEST_F(TrafficIndexTest, FindsTheNearestRoomWhereverTheCarsStand) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::optional<float> none;
    const auto jam = [](int from, int to) {
        std::vector<Standing> cars;
        for (int k = from; k <= to; ++k) cars.push_back({{0.0f, 0.5f, 100.0f + 5.5f * static_cast<float>(k)}});
        return cars;
    };
    struct Case {
        const char* what;
        std::vector<Standing> cars;
        std::optional<float> want;
        int self = -1;
    };
    const Case cases[] = {
        {"an empty road", {}, 100.0f},
        {"two cars level 3 on: back is nearer", {{{0.0f, 0.5f, 103.0f}}, {{0.5f, 0.5f, 103.0f}}}, 97.5f},
        {"two cars level on the place: ahead wins the tie", {{{0.0f, 0.5f, 100.0f}}, {{-0.5f, 0.5f, 100.0f}}}, 105.5f},
        {"its own car on the place", {{{0.0f, 0.5f, 100.0f}}}, 100.0f, 0},
        {"a car 1.79 across", {{{1.79f, 0.5f, 100.0f}}}, 105.5f},
        {"a car in the next lane", {{{2.2f, 0.5f, 100.0f}}}, 100.0f},
        {"a car lost to NaN along", {{{0.0f, 0.5f, nan}}}, 100.0f},
        {"a car lost to NaN across", {{{nan, 0.5f, 100.0f}}}, 100.0f},
        {"a car lost in height only still stands there", {{{0.0f, nan, 100.0f}}}, 105.5f},
        {"cars at infinity and out past any bucket", {{{0.0f, 0.5f, -inf}}, {{0.0f, 0.5f, 3e38f}}}, 100.0f},
        // 64 buckets of 8 m: these share the place's bucket round the ring, not its stretch of road.
        {"cars a ring's length away", {{{0.0f, 0.5f, 100.0f + 512.0f}}, {{0.0f, 0.5f, 100.0f - 1536.0f}}}, 100.0f},
        {"a long car whose centre is 52 on", {{{0.0f, 0.5f, 152.0f}, 50.0f}}, 98.75f},
        {"a jam with no room within 30", jam(-6, 6), none},
        {"a jam with room 27.5 on", jam(-6, 4), 127.5f},
        {"a jam with room 27.5 back", jam(-4, 6), 72.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(c.cars);
        const std::optional<float> got = index.FindClearZ({0.0f, 0.5f, 100.0f}, 2.25f, c.self);
        EXPECT_TRUE(SameBits(got, c.want)) << Show(got) << ", want " << Show(c.want);
        EXPECT_TRUE(SameBits(got, PlainClearZ({0.0f, 0.5f, 100.0f}, 2.25f, c.self, c.cars)));
    }
}

TEST_F(TrafficIndexTest, MovedCarsAreFoundWhereTheyNowStand) {
    Stand({{{0.0f, 0.5f, 0.0f}}, {{0.0f, 0.5f, 40.0f}}});
    const glm::vec3 place{0.0f, 0.5f, 100.0f};
    index.Move(0, {0.0f, 0.5f, 101.0f});
    EXPECT_EQ(index.FindClearZ(place, 2.25f, -1), 95.5f) << "onto the place";
    index.Move(1, {0.0f, 0.5f, 95.0f});
    EXPECT_EQ(index.FindClearZ(place, 2.25f, -1), 106.5f) << "both sides taken";
    index.Move(0, {std::nanf(""), 0.5f, std::nanf("")});
    EXPECT_EQ(index.FindClearZ(place, 2.25f, -1), 100.5f) << "lost: in no bucket";
    index.Move(0, {0.0f, 0.5f, 1000.0f});
    EXPECT_EQ(index.FindClearZ({0.0f, 0.5f, 1000.0f}, 2.25f, -1), 1005.5f) << "back from nowhere";
    index.Move(1, {0.0f, 0.5f, 89.0f});
    EXPECT_EQ(index.FindClearZ(place, 2.25f, -1), 100.0f) << "off the place, within its bucket";
}

// Busy roads of every kind, searched as the recycling searches them (the same few places again
// and again, by cars of every length, some of them standing near) with cars moved in between: the
// index, answers it keeps included, agrees with the plain search every time.
TEST_F(TrafficIndexTest, AgreesWithThePlainSearchOnRandomRoads) {
    std::mt19937 random(20261226);
    const float lanes[] = {-3.3f, -1.1f, 1.1f, 3.3f};
    const float halves[] = {2.25f, 2.25f, 2.5f, 5.5f, 0.3f};
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto spot = [&](float span) {
        glm::vec3 at{lanes[pick(4)], 0.5f, std::uniform_real_distribution<float>(0.0f, span)(random)};
        if (pick(8) == 0) at.x += std::uniform_real_distribution<float>(-1.1f, 1.1f)(random);  // changing lanes
        if (pick(10) == 0) at.z = std::floor(at.z / 5.5f) * 5.5f;                            // bumper to bumper
        if (pick(60) == 0) at.z = std::nanf("");
        if (pick(60) == 0) at.z += 4096.0f;  // round the ring
        return at;
    };
    int found = 0, none = 0, moved = 0;
    for (int road = 0; road < 60; ++road) {
        const int count = 1 + pick(road < 30 ? 40 : 400);
        const float span = static_cast<float>(count) * (pick(2) == 0 ? 1.0f : 12.0f);  // jammed or spread
        std::vector<Standing> cars;
        for (int i = 0; i < count; ++i) cars.push_back({spot(span), halves[pick(5)]});
        Stand(cars);
        glm::vec3 places[4];
        for (glm::vec3& place : places) {
            place = spot(span);
            if (std::isnan(place.z)) place.z = 0.0f;  // the recycling's places are on the road
        }
        for (int query = 0; query < 80; ++query) {
            const int self = pick(count + 1) - 1;
            glm::vec3 place = pick(4) == 0 ? spot(span) : places[pick(4)];
            if (std::isnan(place.z)) place.z = 0.0f;
            const float half = self >= 0 ? cars[static_cast<std::size_t>(self)].halfLength : halves[pick(5)];
            const std::optional<float> got = index.FindClearZ(place, half, self);
            ASSERT_TRUE(SameBits(got, PlainClearZ(place, half, self, cars)))
                << "road " << road << ", query " << query << ": " << Show(got);
            (got ? found : none) += 1;
            if (self >= 0 && got && pick(2) == 0) {
                cars[static_cast<std::size_t>(self)].at = {place.x, place.y, *got};
                index.Move(self, cars[static_cast<std::size_t>(self)].at);
                ++moved;
            }
            if (pick(6) == 0) {  // a car that drove or was thrown elsewhere
                const int other = pick(count);
                cars[static_cast<std::size_t>(other)].at = pick(2) == 0 ? spot(span) : places[pick(4)];
                index.Move(other, cars[static_cast<std::size_t>(other)].at);
            }
        }
    }
    // Both answers and many moves occurred, so the agreement means something.
    EXPECT_GT(found, 200);
    EXPECT_GT(none, 100);
    EXPECT_GT(moved, 200);
}

}
}
