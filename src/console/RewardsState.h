#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Console {

// The console's `menu` section: the reward panels of the menu scene.
class RewardsState final {
public:
    // {"dailyReward": {"visible", "streak", "due", "pending", "revealing"},
    //  "luckyWheel": {"visible", "rotating", "target", "angle", "freeSpin", "pending", "revealing"},
    //  "ratePrompt": {"visible", "due"}}, or null outside the menu scene. pending is the item or
    // segment counted and not yet paid, or null.
    static void Section(nlohmann::ordered_json& section);
};

}
