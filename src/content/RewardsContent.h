#pragma once

namespace Korvan {
class DailyRewardView;
class LuckyWheelView;
class RateGameView;
}

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Content {

// The reward panels of the menu scene, on the menu's canvas: the daily reward track, the lucky
// wheel and the rate prompt, each switched off until shown, and the payer of prizes a killed run
// left pending. Pictures come from the shared icon set, captions from the "Reward Texts" table.
class RewardsContent final {
public:
    static constexpr const char* kTable = "Reward Texts";

    // The wheel's weights: a car is rare, and segment 0 also wins the draw of 0.
    static constexpr int kWeights[8] = {1, 30, 12, 4, 12, 8, 12, 21};

    struct Panels {
        DailyRewardView* dailyReward;
        LuckyWheelView* luckyWheel;
        RateGameView* rateGame;
    };
    static Panels Build(Engine::Transform& canvas);

    static DailyRewardView& BuildDailyReward(Engine::Transform& canvas);
    static LuckyWheelView& BuildLuckyWheel(Engine::Transform& canvas);
    static RateGameView& BuildRateGame(Engine::Transform& canvas);
};

}
