/*
 * Builds the road piece designs without loading a scene and checks their scenery through the mesh
 * renderers. The fixture's constructor fills the startup's list of roads, and each test walks that
 * list, picking parts by child name or gathering all renderers of a piece. The tests cover how
 * much is drawn at each quality level, how far the ground reaches, which parts cast shadows, and
 * whether the hills of any two pieces join. A renderer's minimum quality level is the lowest level
 * at which it is drawn, and both the counting and the reach test rest on that.
 */
#include "content/RoadContent.h"
#include "content/RoadScenery.h"

#include "engine/app/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Korvan::Content {
namespace {

// Also the z of a piece's front edge in its own space, since a piece runs from z = 0 to L.
constexpr float L = RoadContent::kPieceLength;

class RoadSceneryTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so app already exists when the pieces are
    // built, and it outlives startup because it is declared first.
    RoadSceneryTest() { RoadContent::Build(startup); }

    // Every renderer of a piece, its own and its parts'.
    static std::vector<const Engine::MeshRenderer*> Renderers(const Engine::SceneObject& piece) {
        std::vector<const Engine::MeshRenderer*> out;
        if (auto* own = piece.GetComponent<Engine::MeshRenderer>()) out.push_back(own);
        // Only direct children are visited; a renderer nested deeper would not be counted.
        for (const Engine::Transform* child : piece.GetTransform().Children()) {
            if (auto* part = child->GetSceneObject().GetComponent<Engine::MeshRenderer>()) out.push_back(part);
        }
        return out;
    }
    // Gives null both when no child has the name and when the first child with it has no renderer,
    // so callers assert before they use the result.
    static const Engine::MeshRenderer* Part(const Engine::SceneObject& piece, const std::string& name) {
        for (const Engine::Transform* child : piece.GetTransform().Children()) {
            if (child->GetSceneObject().Name() == name) return child->GetSceneObject().GetComponent<Engine::MeshRenderer>();
        }
        return nullptr;
    }

    Engine::Application app;
    GameScene::Startup startup;
};

TEST_F(RoadSceneryTest, EachQualityLevelDrawsMoreSceneryThanTheOneBelow) {
    ASSERT_EQ(startup._roads.size(), 2u);
    for (const Engine::SceneObject* piece : startup._roads) {
        SCOPED_TRACE(piece->Name());
        int renderers[3] = {};
        std::size_t triangles[3] = {};
        for (const Engine::MeshRenderer* renderer : Renderers(*piece)) {
            EXPECT_GE(renderer->minimumQualityLevel, 0);
            EXPECT_LE(renderer->minimumQualityLevel, 2);
            // Counts are cumulative: a renderer with minimum level 1 adds to levels 1 and 2 but
            // not to 0.
            for (int level = renderer->minimumQualityLevel; level < 3; ++level) {
                ++renderers[level];
                // Three indices make one triangle.
                triangles[level] += renderer->GetMesh()->Indices().size() / 3;
            }
        }
        EXPECT_LT(renderers[0], renderers[1]);
        EXPECT_LT(renderers[1], renderers[2]);
        // The ratio 5/4 in whole numbers, with no rounding: if Low draws 1000 triangles, 5000 must
        // be less than four times Middle's, so Middle needs at least 1251.
        EXPECT_LT(triangles[0] * 5, triangles[1] * 4) << "Middle adds a quarter again at least: plants";
        EXPECT_LT(triangles[1], triangles[2]);
        // The road itself, its rails and its lamps or trees show at every level.
        for (const char* essential : {"Shoulders", "Markings", "Rails", "Verges"}) {
            const Engine::MeshRenderer* part = Part(*piece, essential);
            ASSERT_NE(part, nullptr) << essential;
            EXPECT_EQ(part->minimumQualityLevel, 0) << essential;
        }
        EXPECT_NE(Part(*piece, piece->Name() == "Road A" ? "LampPoles" : "Trees"), nullptr);
        // A tier is one renderer for its plants whatever their number, and one for its hills.
        EXPECT_LE(renderers[2] - renderers[0], 4);
    }
}

// The fog is complete at the draw distance; ground that ended short of it would show its edge
// against the sky. A 21:9 view at the camera's 60 degrees sees 1.35 times as far across as ahead.
TEST_F(RoadSceneryTest, TheGroundReachesPastTheDrawDistanceAtEveryLevel) {
    for (const Engine::SceneObject* piece : startup._roads) {
        SCOPED_TRACE(piece->Name());
        for (int level = 0; level < Engine::QualitySettings::kLevelCount; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            float left = 0.0f, right = 0.0f;
            for (const Engine::MeshRenderer* renderer : Renderers(*piece)) {
                // Parts not drawn at this level are left out, so ground that belongs to a higher
                // level cannot hide a gap at a lower one.
                if (renderer->minimumQualityLevel > level) continue;
                left = std::min(left, renderer->LocalBounds().Min().x);
                right = std::max(right, renderer->LocalBounds().Max().x);
            }
            // Half the view's width over the distance ahead is tan 30° * 21/9, or 0.577 * 2.333 =
            // 1.347. A draw distance of 500 would need ground out to 675 on each side.
            const float needed = 1.35f * Engine::QualitySettings::Profile(level).drawDistance;
            EXPECT_GE(right, needed);
            EXPECT_LE(left, -needed);
        }
    }
}

TEST_F(RoadSceneryTest, OnlyWhatStandsUpCastsShadows) {
    for (const Engine::SceneObject* piece : startup._roads) {
        SCOPED_TRACE(piece->Name());
        EXPECT_FALSE(piece->GetComponent<Engine::MeshRenderer>()->castShadows) << "asphalt";
        for (const char* flat : {"Shoulders", "Markings", "CentreLine", "DoubleCentreLine", "Verges", "Hills", "Far Hills"}) {
            // Part may return null, so this has to stop the test before the next line dereferences
            // it.
            ASSERT_NE(Part(*piece, flat), nullptr) << flat;
            EXPECT_FALSE(Part(*piece, flat)->castShadows) << flat;
        }
        for (const char* standing : {"Rails", "Scenery Middle", "Scenery High"}) {
            ASSERT_NE(Part(*piece, standing), nullptr) << standing;
            EXPECT_TRUE(Part(*piece, standing)->castShadows) << standing;
        }
    }
}

// Pieces follow one another in any order, so each design's hills must end as every design's begin.
TEST_F(RoadSceneryTest, HillsMeetAcrossEverySeamAndRiseFromUnderTheVerge) {
    std::vector<std::map<float, float>> starts, ends;  // height by x at the rear and front edges
    for (const Engine::SceneObject* piece : startup._roads) {
        std::map<float, float> start, end;
        // Near and far hills go into the same two maps, so each edge is compared as one profile
        // across both meshes. Where they share an x, the height read last is kept.
        for (const char* name : {"Hills", "Far Hills"}) {
            const Engine::MeshRenderer* hills = Part(*piece, name);
            ASSERT_NE(hills, nullptr);
            for (const glm::vec3& p : hills->GetMesh()->Positions()) {
                // A vertex within 0.1 mm of an edge plane counts as lying on it; vertices between
                // the two edges are not part of the seam.
                if (std::fabs(p.z) < 1e-4f) start[p.x] = p.y;
                if (std::fabs(p.z - L) < 1e-4f) end[p.x] = p.y;
                if (std::fabs(p.x) <= RoadScenery::kHillsFrom + 1e-4f) {
                    EXPECT_LT(p.y, -0.05f) << "under the verge's grass";
                }
            }
        }
        // Guards the comparison below against passing on profiles that are empty or nearly so.
        ASSERT_GE(start.size(), 10u);
        starts.push_back(start);
        ends.push_back(end);
    }
    // Every front edge is held against every rear edge, its own included: two designs give four
    // pairings, such as A after A and A after B.
    for (const auto& end : ends) {
        for (const auto& start : starts) {
            // The loop below stops only at the end of the first map, so the sizes must match or s
            // would run past its own end.
            ASSERT_EQ(end.size(), start.size());
            // Maps iterate in order of x, so stepping both together compares the same column of
            // vertices on each side.
            for (auto e = end.begin(), s = start.begin(); e != end.end(); ++e, ++s) {
                EXPECT_FLOAT_EQ(e->first, s->first);
                EXPECT_NEAR(e->second, s->second, 1e-3f) << "at x " << e->first;
            }
        }
    }
    // Real hills, not a flat field.
    float highest = 0.0f;
    // One rear edge is enough: the loops above have already matched it with every front edge.
    for (const auto& [x, y] : starts[0]) highest = std::max(highest, y);
    EXPECT_GT(highest, 3.0f);
}

}
}
