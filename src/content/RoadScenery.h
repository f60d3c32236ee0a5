#pragma once

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Content {

// The countryside beside a road piece, part of the piece so that it recycles with it: trees
// (round crowns and conifers), bushes, rolling hills beyond the verges and a field fence. It is
// laid in tiers by quality level through each renderer's minimumQualityLevel: Low keeps a few
// trees by the road, Middle adds more trees and bushes, High the hills (a software GPU pays for
// their pixels, and Middle is its level) with trees on them, the fence and more bushes still.
// Each tier is one renderer for the plants and fence (colour by vertex, one material), one for
// its hills. The hills of both piece designs meet at every seam.
class RoadScenery final {
public:
    static constexpr int kLow = 0;
    static constexpr int kMiddle = 1;
    static constexpr int kHigh = 2;
    static constexpr float kHillsFrom = 28.0f;  // m from the centre line, under the verge's outer edge

    // wooded: the piece with trees along the road (Road B); otherwise the open one with lamps.
    static void Build(Engine::SceneObject& piece, bool wooded);
    // The hills' ground height at x (m from the centre line, either side) and z (m along the piece).
    static float HillHeight(float x, float z, bool wooded);
};

}
