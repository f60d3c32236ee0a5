#pragma once
#include "engine/core/QualityProfile.h"
#include "engine/core/Signal.h"

#include <string_view>

namespace Korvan::Engine {

// The graphics quality levels, by index: 0 Low, 1 Middle, 2 High. The renderer listens to Changed
// and gives each level its effect.
class QualitySettings final {
public:
    static constexpr int kLevelCount = 3;

    static std::string_view LevelName(int index);
    static int GetQualityLevel() { return level_; }
    // Applies the level (an index outside 0..2 is clamped, with a warning) and tells the listeners;
    // applyExpensiveChanges asks the renderer to rebuild what a level change needs at once.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static Signal<int, bool>& Changed() { return changed_; }
    // What a level does (an index outside 0..2 reads as the nearest level).
    static const QualityProfile& Profile(int index);
    static const QualityProfile& CurrentProfile() { return Profile(level_); }

private:
    static inline int level_ = kLevelCount - 1;
    static inline Signal<int, bool> changed_;
};

}
