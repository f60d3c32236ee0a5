#include "engine/core/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Korvan::Engine {

std::string_view QualitySettings::LevelName(int index) {
    static constexpr std::string_view kNames[kLevelCount] = {"Low", "Middle", "High"};
    return index >= 0 && index < kLevelCount ? kNames[index] : std::string_view{};
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int clamped = std::clamp(index, 0, kLevelCount - 1);
    if (clamped != index) Log::Warn("quality level {} does not exist; using {}", index, LevelName(clamped));
    level_ = clamped;
    changed_.Emit(level_, applyExpensiveChanges);
}

}
