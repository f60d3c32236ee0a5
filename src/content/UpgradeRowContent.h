#pragma once

namespace Korvan::Common {
class CarUpgradeItemView;
}

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Content {

// One upgrade row, 640×64 canvas units: the quality's name, its two bars (the reachable maximum
// above the current value), the level and the next one, and the upgrade button with the price.
class UpgradeRowContent final {
public:
    static constexpr float kWidth = 640.0f;
    static constexpr float kHeight = 64.0f;

    // The row's top edge at offsetY below the top of parent (or above its bottom when fromBottom).
    static Common::CarUpgradeItemView& Build(const char* name, const char* captionKey, Engine::Transform& parent,
                                             float offsetY, bool fromBottom);
};

}
