#pragma once

namespace Korvan::Engine {

// What one quality level costs and shows. The renderer applies it; content reads
// sceneryDensity when it decides how much roadside scenery to place.
struct QualityProfile {
    bool shadows = false;        // the sun casts shadows
    int shadowMapSize = 0;       // px per side
    int msaaSamples = 0;         // multisample anti-aliasing, 0 for none
    bool highlights = true;      // smooth surfaces show the sun's highlight
    float drawDistance = 300.0f; // m; the fog is complete here and nothing farther is drawn
    float sceneryDensity = 1.0f; // 0..1 of the full roadside scenery
};

}
