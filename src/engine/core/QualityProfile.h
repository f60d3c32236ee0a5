#pragma once

namespace Korvan::Engine {

// What one quality level costs and shows. The renderer applies it. How much scenery a level shows
// is the content's to say, by each renderer's minimumQualityLevel, so that a change of level takes
// effect at once without rebuilding anything.
struct QualityProfile {
    bool shadows = false;        // the sun casts shadows
    int shadowMapSize = 0;       // px per side
    int msaaSamples = 0;         // multisample anti-aliasing, 0 for none
    bool highlights = true;      // smooth surfaces show the sun's highlight
    bool skyGradient = true;     // the sky shades from zenith to horizon with the sun's glow; else one colour
    float drawDistance = 300.0f; // m; the fog is complete here and nothing farther is drawn
};

}
