#pragma once

namespace Korvan::Engine {

// How the local ads client behaves, so that tests and the console can drive every path.
struct AdsSettings {
    bool fill = true;              // ads load; off: every load fails with "No fill"
    bool earnReward = true;        // a rewarded ad shown to its end pays; off: the viewer skips it
    float durationSeconds = 5.0f;  // s of unscaled time an ad stays on screen; 0: it closes the next frame
    float loadSeconds = 0.5f;      // s of unscaled time from a load to its answer (at least one frame)
};

}
