/*
 * Tests a pool of road pieces that is laid once from templates and then kept under the cars by
 * moving pieces left behind to the front end. Lay hands the templates over through SceneData,
 * starts the system and picks up the pool component, so pieces must be made before it, while cars
 * may be added after it. The tests then move car transforms by hand, run the systems and read
 * piece positions and lastPosition, the front end, from that shared component. DuelRoadTest drives
 * two cars over one pool, which can split into two stretches when they are far apart.
 */
#include "game/traffic/RoadPoolSystem.h"

#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Systems {
namespace {

using Engine::SceneObject;

class RoadPoolSystemTest : public ::testing::Test {
protected:
    // A road piece of this length with its origin on its rear edge: asphalt and, on a child, a rail.
    SceneObject& MakePiece(const char* name, float length) {
        SceneObject& piece = Engine::CreateObject(name);
        // The box takes half extents and a centre, so moving the centre on by half the length
        // makes the piece run from z 0 to its full length.
        piece.AddComponent<Engine::MeshRenderer>(
            Engine::Mesh::Box({5.0f, 0.1f, length * 0.5f}, {0.0f, -0.1f, length * 0.5f}), Engine::Material{});
        SceneObject& rail = Engine::CreateObject("Rail", &piece.GetTransform());
        // The rail spans x 5.4 to 5.6 while the asphalt ends at 5, so the whole piece is 5 + 5.6 =
        // 10.6 wide.
        rail.GetTransform().SetLocalPosition({5.5f, 0.0f, 0.0f});
        rail.AddComponent<Engine::MeshRenderer>(
            Engine::Mesh::Box({0.1f, 0.4f, length * 0.5f}, {0.0f, 0.4f, length * 0.5f}), Engine::Material{});
        return piece;
    }

    void Lay(std::vector<SceneObject*> templates, int poolSize) {
        data.roadPoolItems = std::move(templates);
        data.roadPoolSize = poolSize;
        systems.Add<RoadPoolSystem>();
        systems.Init();
        // Init creates the component, so it can be looked up only now; the first entity in the
        // filter is taken as the one pool.
        pool = &world.GetPool<RoadPoolComponent>().Get(*world.Filter<RoadPoolComponent>().begin());
    }

    Engine::Transform& AddPlayer(glm::vec3 position) {
        SceneObject& car = Engine::CreateObject("Player");
        car.GetTransform().SetPosition(position);
        const int entity = world.NewEntity();
        world.GetPool<CarComponent>().Add(entity).transform = &car.GetTransform();
        world.GetPool<PlayerComponent>().Add(entity);
        return car.GetTransform();
    }

    float PieceZ(int index) const { return pool->poolItems[index].road->GetTransform().Position().z; }

    Engine::Application app;
    Engine::World world;
    SceneData data;
    Engine::Systems systems{world, &data};
    RoadPoolComponent* pool = nullptr;
};

TEST_F(RoadPoolSystemTest, LaysTheCopiesEndToEndAndRemovesTheTemplates) {
    SceneObject& a = MakePiece("Road A", 30.0f);
    SceneObject& b = MakePiece("Road B", 40.0f);
    Lay({&a, &b}, 10);

    ASSERT_EQ(pool->poolItems.size(), 20u);
    EXPECT_EQ(pool->poolSize, 0);
    // The recycle distance is the sum of the template lengths, 30 + 40, without the overlap
    // between laid pieces.
    EXPECT_FLOAT_EQ(pool->moveDistance, 70.0f);
    ASSERT_NE(pool->rootItem, nullptr);
    EXPECT_EQ(pool->rootItem->Name(), "All Roads");
    // Neighbours overlap by 0.1: a 30 m piece advances the end by 29.9 and a 40 m one by 39.9, so
    // a round of both takes 69.8 and ten rounds end at 698.
    const float want[] = {0.0f, 29.9f, 69.8f, 99.7f, 139.6f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(PieceZ(i), want[i], 1e-3f) << "piece " << i;
    for (int i = 0; i < 20; ++i) {
        const RoadInfo& item = pool->poolItems[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.road->Name(), i % 2 == 0 ? "Road A" : "Road B");
        EXPECT_EQ(item.road->GetTransform().Parent(), &pool->rootItem->GetTransform());
        EXPECT_FALSE(item.road->IsStatic());
        // The rail sticks out past the asphalt, so the width includes it.
        EXPECT_NEAR(item.size.x, 10.6f, 1e-4f);
        EXPECT_NEAR(item.size.z, i % 2 == 0 ? 30.0f : 40.0f, 1e-4f);
        EXPECT_EQ(item.road->GetTransform().Position().x, 0.0f);
        EXPECT_EQ(item.road->GetTransform().Position().y, 0.0f);
    }
    EXPECT_NEAR(pool->lastPosition.z, 10 * (69.8f), 1e-2f);

    app.RunFrame();
    EXPECT_TRUE(app.Scenes().Find("Road A").size() == 10u) << "only the ten copies remain";
    EXPECT_EQ(app.Scenes().Find("Road B").size(), 10u);
}

TEST_F(RoadPoolSystemTest, RecyclesPiecesBehindThePlayerBeyondTwoPieces) {
    SceneObject& a = MakePiece("Road A", 30.0f);
    SceneObject& b = MakePiece("Road B", 40.0f);
    Lay({&a, &b}, 2);  // pieces at 0, 29.9, 69.8, 99.7; the front end at 139.6
    Engine::Transform& player = AddPlayer({0.0f, 0.0f, 0.0f});

    struct Case {
        const char* what;
        glm::vec3 player;
        bool firstMoves;
    };
    const Case cases[] = {
        {"level with the piece, within reach", {0.0f, 0.0f, 0.0f}, false},
        {"ahead of the player", {0.0f, 0.0f, -1.0f}, false},
        {"exactly the recycle distance away", {0.0f, 0.0f, 70.0f}, false},
        {"a little sideways, still within reach", {5.0f, 0.0f, 69.0f}, false},
        // sqrt(12² + 69²) = 70.04: the sideways offset counts.
        {"far to the side", {12.0f, 0.0f, 69.0f}, true},
        {"just beyond the distance", {0.0f, 0.0f, 70.01f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have moved the first piece and the front end, so both go back before
        // the next one runs.
        pool->poolItems[0].road->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        pool->lastPosition = {0.0f, 0.0f, 139.6f};
        player.SetPosition(c.player);
        systems.Run();
        EXPECT_NEAR(PieceZ(0), c.firstMoves ? 139.6f : 0.0f, 1e-3f);
        // Piece 3 at 99.7 is farther than 70 from a player at 0, yet it must stay, since it lies
        // ahead; an unchanged front end shows that no piece moved.
        EXPECT_NEAR(pool->lastPosition.z, c.firstMoves ? 139.6f + 29.9f : 139.6f, 1e-3f);
        EXPECT_NEAR(PieceZ(1), 29.9f, 1e-3f) << "the second piece is within reach in every case";
    }
}

TEST_F(RoadPoolSystemTest, SeveralPiecesMoveInOnePassOntoTheAdvancedFront) {
    SceneObject& a = MakePiece("Road A", 30.0f);
    SceneObject& b = MakePiece("Road B", 40.0f);
    Lay({&a, &b}, 2);
    Engine::Transform& player = AddPlayer({0.0f, 0.0f, 0.0f});
    // A respawn far ahead leaves the first three pieces behind at once.
    player.SetPosition({0.0f, 0.5f, 169.0f});
    // From z 169 the pieces are 169, 139.1, 99.2 and 69.3 away, so three exceed 70. Each lands on
    // the front left by the one before: 139.6, then 139.6 + 29.9 = 169.5, then 169.5 + 39.9 =
    // 209.4.
    systems.Run();
    EXPECT_NEAR(PieceZ(0), 139.6f, 1e-3f);
    EXPECT_NEAR(PieceZ(1), 169.5f, 1e-3f);
    EXPECT_NEAR(PieceZ(2), 209.4f, 1e-3f);
    EXPECT_NEAR(PieceZ(3), 99.7f, 1e-3f) << "69.3 away: still within reach";
    EXPECT_NEAR(pool->lastPosition.z, 239.3f, 1e-3f);
    for (const RoadInfo& item : pool->poolItems) {
        EXPECT_EQ(item.road->GetTransform().Position().x, 0.0f);
        EXPECT_EQ(item.road->GetTransform().Position().y, 0.0f);
    }
}

// The road of a duel, as the game lays it: twenty 40 m pieces under a player and a rival.
class DuelRoadTest : public RoadPoolSystemTest {
protected:
    // Twenty pieces 39.9 apart cover z 0 to about 798, and both cars start level at 50 with road
    // behind and ahead of them. The recycle distance becomes 40 + 40 = 80. Only the player's
    // entity carries a PlayerComponent; the rival is a plain car.
    void SetUp() override {
        Lay({&MakePiece("Road A", 40.0f), &MakePiece("Road B", 40.0f)}, 10);
        player = &AddPlayer({1.1f, 0.0f, 50.0f});
        SceneObject& car = Engine::CreateObject("Rival");
        car.GetTransform().SetPosition({3.3f, 0.0f, 50.0f});
        world.GetPool<CarComponent>().Add(world.NewEntity()).transform = &car.GetTransform();
        rival = &car.GetTransform();
    }

    // How far the road runs on without a gap from z, or -1 when no piece lies under z.
    float RoadAhead(float z) const {
        // Recycled pieces are no longer in order of z within the pool, so the search repeats until
        // a pass adds nothing. From z 50 the piece at 39.9 is found first and gives 79.9, then the
        // one at 79.8 gives 119.8, and so on. The value -1 can stand for nothing found because
        // pieces are laid from z 0 and move forward, so a real end is positive.
        float end = -1.0f;
        for (bool grew = true; grew;) {
            grew = false;
            for (const RoadInfo& item : pool->poolItems) {
                const float start = item.road->GetTransform().Position().z;
                const float from = end < 0.0f ? z : end;
                // A piece must begin by the current end and reach past it. The 0.01 allows for
                // rounding and keeps a piece that ends right there from being taken again, so the
                // loop finishes.
                if (start <= from + 0.01f && start + item.size.z > from + 0.01f) {
                    end = start + item.size.z;
                    grew = true;
                }
            }
        }
        return end < 0.0f ? -1.0f : end - z;
    }

    // Drives both cars on for the given time at their speeds, a frame at a time, and checks that
    // both always have road under them and some way ahead, and that no two pieces lie together.
    void Drive(float seconds, float playerSpeed, float rivalSpeed) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            player->SetPosition(player->Position() + glm::vec3(0.0f, 0.0f, playerSpeed / 60.0f));
            rival->SetPosition(rival->Position() + glm::vec3(0.0f, 0.0f, rivalSpeed / 60.0f));
            systems.Run();
            for (const Engine::Transform* car : {player, rival}) {
                const float ahead = RoadAhead(car->Position().z);
                // A failed ASSERT leaves only Drive, not the test that called it.
                ASSERT_GE(ahead, 150.0f) << (car == player ? "player" : "rival") << " at z " << car->Position().z
                                         << ", the other at " << (car == player ? rival : player)->Position().z;
            }
            for (std::size_t a = 0; a < pool->poolItems.size(); ++a) {
                for (std::size_t b = a + 1; b < pool->poolItems.size(); ++b) {
                    // Neighbours are laid 39.9 apart, so 39 leaves room for rounding but catches
                    // two pieces on one spot.
                    ASSERT_GT(std::fabs(PieceZ(static_cast<int>(a)) - PieceZ(static_cast<int>(b))), 39.0f)
                        << "pieces " << a << " and " << b << " overlap at z " << PieceZ(static_cast<int>(a));
                }
            }
            farthestApart = std::max(farthestApart, std::fabs(rival->Position().z - player->Position().z));
            // A join is a frame that ends unsplit after one that ended split. wasSplit is a member
            // so that a change between two calls of Drive is counted too.
            joins += wasSplit && !pool->split ? 1 : 0;
            wasSplit = pool->split;
        }
    }

    Engine::Transform* player = nullptr;
    Engine::Transform* rival = nullptr;
    float farthestApart = 0.0f;
    bool wasSplit = false;
    int joins = 0;
};

TEST_F(DuelRoadTest, ARivalFarAheadHasRoadUnderItAndThePlayerKeepsItsOwn) {
    Drive(100.0f, 20.0f, 45.0f);  // 2.5 km apart, three times what one stretch of the pool holds
    EXPECT_GT(farthestApart, 2400.0f);
    EXPECT_TRUE(pool->split);
}

TEST_F(DuelRoadTest, APlayerWhoCatchesUpJoinsTheRoadAgainAndDrawsAhead) {
    // The rival gains 25 m a second and leads by 1000 after 40 s. The player then closes at the
    // same rate, draws level after 40 of the 60 s and ends 500 ahead; 30 s at 45 against a
    // standing rival add 1350.
    Drive(40.0f, 20.0f, 45.0f);
    ASSERT_TRUE(pool->split);
    Drive(60.0f, 45.0f, 20.0f);  // the player overtakes and leaves the rival 500 m behind
    EXPECT_EQ(joins, 1);
    EXPECT_GT(player->Position().z - rival->Position().z, 400.0f);
    Drive(30.0f, 45.0f, 0.0f);  // and then far behind: the road splits the other way round
    EXPECT_TRUE(pool->split);
    EXPECT_LT(pool->rearPosition.z, player->Position().z);
}

// A rival lost far behind is respawned close behind the camera: it lands on the player's stretch,
// and the one it left is recycled ahead.
TEST_F(DuelRoadTest, ARivalRespawnedBesideThePlayerLeavesItsStretchBehind) {
    Drive(40.0f, 45.0f, 20.0f);
    ASSERT_TRUE(pool->split);
    rival->SetPosition({0.0f, 2.0f, player->Position().z - 20.0f});
    Drive(20.0f, 45.0f, 45.0f);
    EXPECT_FALSE(pool->split);
    for (const RoadInfo& item : pool->poolItems) {
        EXPECT_GT(item.road->GetTransform().Position().z, rival->Position().z - 80.0f - 40.0f);
    }
}

TEST_F(DuelRoadTest, CarsCloseTogetherShareOneRoadRecycledBehindTheRearOne) {
    // Recycling by the player's position alone would take pieces more than 80 m behind it, while
    // the rival falls back up to 180 m and still needs them.
    Drive(60.0f, 33.0f, 30.0f);  // the rival 180 m behind at the end
    EXPECT_FALSE(pool->split);
    for (const RoadInfo& item : pool->poolItems) {
        EXPECT_GT(item.road->GetTransform().Position().z, rival->Position().z - 80.0f - 40.0f)
            << "only pieces both cars have left are recycled, and then at once";
    }
}

TEST_F(RoadPoolSystemTest, StoredTemplatesAreCopiedIntoTheSceneAndKept) {
    SceneObject& stored = Engine::Templates::Create("Stored Road");
    stored.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box({5.0f, 0.1f, 20.0f}, {0.0f, 0.0f, 20.0f}),
                                              Engine::Material{});
    Lay({&stored}, 3);
    ASSERT_EQ(pool->poolItems.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pool->poolItems[i].road->IsTemplate());
        EXPECT_TRUE(pool->poolItems[i].road->ActiveInHierarchy());
        EXPECT_NEAR(pool->poolItems[i].size.z, 40.0f, 1e-4f);
        EXPECT_NEAR(PieceZ(i), 39.9f * i, 1e-3f);
    }
    EXPECT_EQ(Engine::Templates::Find("Stored Road"), &stored);
    // The fixture does not empty the template store, so the test does it; a later test could
    // otherwise find this road.
    Engine::Templates::Clear();
}

TEST_F(RoadPoolSystemTest, AnEmptyListOrPoolSizeGivesNoRoad) {
    for (int poolSize : {0, 3}) {
        SCOPED_TRACE(poolSize);
        Engine::World empty;
        SceneData emptyData;
        emptyData.roadPoolSize = poolSize;
        // Pool size 0 comes with one template and pool size 3 with none, so each lack is tested
        // alone.
        if (poolSize == 0) emptyData.roadPoolItems = {&MakePiece("Road", 30.0f)};
        Engine::Systems group{empty, &emptyData};
        group.Add<RoadPoolSystem>();
        group.Init();
        const auto& road = empty.GetPool<RoadPoolComponent>().Get(*empty.Filter<RoadPoolComponent>().begin());
        EXPECT_TRUE(road.poolItems.empty());
        EXPECT_EQ(road.moveDistance, 0.0f);
        group.Run();
    }
}

TEST(RoadPoolGetSize, CountsOnlyActiveRenderers) {
    Engine::Application app;
    SceneObject& piece = Engine::CreateObject("Piece");
    piece.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});  // world size, wherever it stands
    SceneObject& child = Engine::CreateObject("Shoulder", &piece.GetTransform());
    child.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box({1.0f, 1.0f, 10.0f}), Engine::Material{});
    SceneObject& hidden = Engine::CreateObject("Hidden", &piece.GetTransform());
    hidden.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box({50.0f, 50.0f, 50.0f}), Engine::Material{});
    hidden.SetActive(false);
    // This renderer is switched off as a component on an active object, the hidden one through its
    // object. If counted, they would make the width 60 or 100 instead of 2.
    auto& disabled = piece.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box({30.0f, 1.0f, 1.0f}), Engine::Material{});
    disabled.SetEnabled(false);

    const glm::vec3 size = RoadPoolSystem::GetSize(piece);
    EXPECT_NEAR(size.x, 2.0f, 1e-4f);
    EXPECT_NEAR(size.z, 20.0f, 1e-4f);

    child.SetActive(false);
    EXPECT_EQ(RoadPoolSystem::GetSize(piece), glm::vec3(0.0f)) << "nothing to measure";
}

}
}
