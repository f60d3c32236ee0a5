/*
 * Boots the game scene once per run type and checks the road it lays, then separately checks which
 * physics layers collide. The scene tests go through Boot, which registers and loads the scene,
 * sets the run type and runs a few frames. They then read the pieces back from the ECS road pool
 * and the lanes from the startup's scene data. The run type and the template list are global
 * state, so the fixture's destructor resets both. The layer test needs no scene: it queries the
 * collision matrix and the masks directly.
 */
#include "content/GameLayers.h"
#include "content/RegisterScenes.h"
#include "content/RoadContent.h"

#include "common/SceneIndexes.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/traffic/RoadLineView.h"

#include "support/SeededRandom.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

namespace Korvan::Content {
namespace {

using GameScene::Data::GameType;

class RoadContentTest : public ::testing::TestWithParam<GameType> {
protected:
    // The run type and the templates are static and would carry over into whatever test runs next.
    // This body runs before the members are destroyed, so the templates are cleared while app
    // still exists.
    ~RoadContentTest() override {
        GameScene::GameSceneParameters::gameType = GameType::OneWay;
        Engine::Templates::Clear();
    }

    const GameScene::Startup& Boot() {
        RegisterScenes(app.Scenes());
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app.Scenes().EndFrame();
        // As the binary does: the run's type is chosen after the scene is built.
        GameScene::GameSceneParameters::gameType = GetParam();
        // The run type is already set when these frames run, so what they build or switch on can
        // depend on it, as the centre line check below expects.
        app.RunFrames(3);
        // at(0) throws if the scene has no Startup object, so a failed load ends the test here
        // instead of handing back a bad reference.
        return *app.Scenes().Find("Startup").at(0)->GetComponent<GameScene::Startup>();
    }

    Korvan::Testing::SeededRandom seeded;
    Korvan::Testing::TempDataDir dataDir;  // before app: the records outlive the scene
    Engine::Application app;
};

TEST_P(RoadContentTest, LaysTwentyPiecesOfOneLengthOnFourLanes) {
    const GameScene::Startup& startup = Boot();
    Engine::World& world = *startup.GetWorld();
    const auto& pool = world.GetPool<GameScene::Components::RoadPoolComponent>().Get(
        *world.Filter<GameScene::Components::RoadPoolComponent>().begin());
    ASSERT_EQ(pool.poolItems.size(), 20u);
    EXPECT_NEAR(pool.moveDistance, 2.0f * RoadContent::kPieceLength, 1e-3f);
    for (std::size_t i = 0; i < pool.poolItems.size(); ++i) {
        const auto& item = pool.poolItems[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(item.size.z, RoadContent::kPieceLength, 1e-3f) << "every piece is one length: no gaps";
        // Neighbours overlap by 0.1: piece 3 starts at 3 * (kPieceLength - 0.1), which is 0.3
        // short of three full lengths.
        EXPECT_NEAR(item.road->GetTransform().Position().z, (RoadContent::kPieceLength - 0.1f) * i, 1e-2f);
        EXPECT_EQ(item.road->Layer(), GameLayers::Road);
        const auto* surface = item.road->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(surface, nullptr);
        // Centre plus half the height is the top face of the box: a box 0.2 high must be centred
        // at y = -0.1.
        EXPECT_NEAR(surface->Center().y + surface->Size().y * 0.5f, 0.0f, 1e-5f) << "the drive surface is y = 0";
        int rails = 0;
        for (const Engine::Transform* child : item.road->GetTransform().Children()) {
            // Children without a collider are only drawn, so they are skipped; exactly two must be
            // solid, and those on the rails layer.
            if (child->GetSceneObject().GetComponent<Engine::BoxCollider>()) {
                EXPECT_EQ(child->GetSceneObject().Layer(), GameLayers::Rails);
                ++rails;
            }
        }
        EXPECT_EQ(rails, 2);
        // One centre line shows: dashed between lanes of one way, solid between the two ways.
        const bool twoWay = GetParam() == GameType::TwoWay;
        int dashed = 0, solid = 0;
        for (const Engine::Transform* child : item.road->GetTransform().Children()) {
            const Engine::SceneObject& part = child->GetSceneObject();
            // A piece carries both kinds of line and one is switched off, so what counts is the
            // active flag, not whether the child exists.
            if (part.Name() == "CentreLine") dashed += part.ActiveSelf() ? 1 : 0;
            if (part.Name() == "DoubleCentreLine") solid += part.ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(dashed, twoWay ? 0 : 1);
        EXPECT_EQ(solid, twoWay ? 1 : 0);
    }
    // Half of the twenty pieces bear this name; a template still in the scene under it would push
    // the count past ten.
    EXPECT_TRUE(app.Scenes().Find("Road A").size() == 10u) << "the templates are gone, the copies stay";

    const auto& lanes = startup.GetSceneData()->roadLines;
    ASSERT_EQ(lanes.size(), 4u);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_FLOAT_EQ(lanes[i]->position, RoadContent::kLaneX[i]);
        // Parity and sign must agree in both directions: an odd side has a negative x, an even
        // side does not.
        EXPECT_EQ(lanes[i]->side % 2 == 1, lanes[i]->position < 0.0f) << "the left lanes are the oncoming ones";
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RoadContentTest, ::testing::Values(GameType::OneWay, GameType::TwoWay));

TEST(GameLayersTest, CarsHitEverythingAndTheFixedRoadNothingFixed) {
    const Engine::CollisionMatrix matrix = GameLayers::Matrix();
    struct Case {
        int a, b;
        bool collides;
    };
    const Case cases[] = {
        {GameLayers::Traffic, GameLayers::Road, true},    {GameLayers::Traffic, GameLayers::Rails, true},
        {GameLayers::Traffic, GameLayers::Traffic, true}, {GameLayers::Player, GameLayers::Traffic, true},
        {GameLayers::Player, GameLayers::Rails, true},    {GameLayers::Player, GameLayers::Rival, true},
        {GameLayers::Rival, GameLayers::Road, true},      {GameLayers::Road, GameLayers::Road, false},
        {GameLayers::Road, GameLayers::Rails, false},     {GameLayers::Rails, GameLayers::Rails, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matrix.Collides(c.a, c.b), c.collides) << c.a << " " << c.b;
        // The same pair with its layers swapped: a rule entered for one order only would fail
        // here.
        EXPECT_EQ(matrix.Collides(c.b, c.a), c.collides);
    }
    using Engine::Contains;
    EXPECT_TRUE(Contains(GameLayers::TrafficCrashMask(), GameLayers::Player));
    EXPECT_TRUE(Contains(GameLayers::TrafficCrashMask(), GameLayers::Rival));
    // Traffic cars do collide with one another in the matrix above, yet that contact is left out
    // of the crash mask.
    EXPECT_FALSE(Contains(GameLayers::TrafficCrashMask(), GameLayers::Traffic));
    // Traffic and the other driven car (the duel's), never the road or the rails.
    const Engine::LayerMask mask = GameLayers::CheckerMask();
    EXPECT_TRUE(Contains(mask, GameLayers::Traffic));
    EXPECT_TRUE(Contains(mask, GameLayers::Rival));
    EXPECT_TRUE(Contains(mask, GameLayers::Player));
    EXPECT_FALSE(Contains(mask, GameLayers::Road));
    EXPECT_FALSE(Contains(mask, GameLayers::Rails));
}

}
}
