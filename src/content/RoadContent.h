#pragma once
#include <array>

namespace Korvan::GameScene {
class Startup;
}

namespace Korvan::Content {

// The highway: two road-piece designs of one length, their origins on the rear edge, and the
// four lane markers, handed to the scene's Startup.
class RoadContent final {
public:
    static constexpr float kPieceLength = 40.0f;  // m
    // Lane centres by increasing x; the two left lanes carry the oncoming traffic of the two-way type.
    static constexpr std::array<float, 4> kLaneX{-3.3f, -1.1f, 1.1f, 3.3f};  // m
    static constexpr float kHalfWidth = 4.4f;  // m, asphalt edge to the centre line
    static constexpr float kRailX = 5.75f;     // m, guard rail from the centre line

    static void Build(GameScene::Startup& startup);
};

}
