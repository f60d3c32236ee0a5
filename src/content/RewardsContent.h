#pragma once

namespace Korvan {
class DailyRewardMenu;
class LuckyWheelMenu;
}

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Content {

// The reward panels of the menu scene, on the menu's canvas: the daily reward track, the lucky
// wheel and the rate prompt. Pictures come from the shared icon set, captions from the
// "Reward Texts" table.
class RewardsContent final {
public:
    static constexpr const char* kTable = "Reward Texts";

    // The wheel's weights: a car is rare, and segment 0 also wins the draw of 0.
    static constexpr int kWeights[8] = {1, 30, 12, 4, 12, 8, 12, 21};

    // Each panel switched off until shown.
    static DailyRewardMenu& BuildDailyReward(Engine::Transform& canvas);
    static LuckyWheelMenu& BuildLuckyWheel(Engine::Transform& canvas);
};

}
