#include "engine/core/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Korvan::Engine {

std::string_view QualitySettings::LevelName(int index) {
    static constexpr std::string_view kNames[kLevelCount] = {"Low", "Middle", "High"};
    return index >= 0 && index < kLevelCount ? kNames[index] : std::string_view{};
}

const QualityProfile& QualitySettings::Profile(int index) {
    // Low leaves out the highlights and draws the least far; High adds the sun's shadows, 4x
    // anti-aliasing and the shaded sky (a quarter of a Middle frame's time on a software GPU).
    // Middle is what a software GPU keeps at 60 fps. (A lower render resolution for Low was tried:
    // on a software GPU the scaling costs more than the pixels it saves.)
    static constexpr QualityProfile kProfiles[kLevelCount] = {
        {.shadows = false, .shadowMapSize = 0, .msaaSamples = 0, .highlights = false, .skyGradient = false, .drawDistance = 220.0f},
        {.shadows = false, .shadowMapSize = 0, .msaaSamples = 0, .highlights = true, .skyGradient = false, .drawDistance = 350.0f},
        {.shadows = true, .shadowMapSize = 2048, .msaaSamples = 4, .highlights = true, .skyGradient = true, .drawDistance = 500.0f},
    };
    return kProfiles[std::clamp(index, 0, kLevelCount - 1)];
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int clamped = std::clamp(index, 0, kLevelCount - 1);
    if (clamped != index) Log::Warn("quality level {} does not exist; using {}", index, LevelName(clamped));
    level_ = clamped;
    changed_.Emit(level_, applyExpensiveChanges);
}

}
