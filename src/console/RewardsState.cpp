/*
 * Reports the daily reward, lucky wheel and rate prompt panels as one JSON section. Each panel is
 * found by its object's name, and all three have to be there: if one is missing, the whole section
 * becomes null rather than a partial object. The pending entries come from static functions of the
 * reward classes, not from the panels.
 */
#include "console/RewardsState.h"

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rewards/DailyRewardMenu.h"
#include "rewards/LuckyWheelMenu.h"
#include "rewards/RateGameView.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Korvan::Console {

namespace {

// Gives null when no application is current, when the name is missing or occurs more than once, or
// when the object has no T.
template <class T>
T* Find(const char* name) {
    Engine::Application* app = Engine::Application::Current();
    if (!app) return nullptr;
    const auto found = app->Scenes().FindObjects(name);
    return found.size() == 1 ? found.front()->GetComponent<T>() : nullptr;
}

// Tests the optional and not the number, so index 0 is written as 0 and an empty one as null.
nlohmann::ordered_json Pending(std::optional<int> index) {
    return index ? nlohmann::ordered_json(*index) : nlohmann::ordered_json(nullptr);
}

// Takes the part both reward menus have in common, so one test serves the two. A missing
// background counts as not revealing.
bool Revealing(const Rewards::RewardReveal& reveal) {
    return reveal.rewardBackground && reveal.rewardBackground->GetSceneObject().ActiveSelf();
}

}

void RewardsState::Section(nlohmann::ordered_json& section) {
    const DailyRewardMenu* daily = Find<DailyRewardMenu>("DailyRewardMenu");
    const LuckyWheelMenu* wheel = Find<LuckyWheelMenu>("LuckyWheelMenu");
    const RateGameView* rate = Find<RateGameView>("RateGameView");
    if (!daily || !wheel || !rate) {
        section = nullptr;
        return;
    }
    section["dailyReward"] = {{"visible", daily->GetSceneObject().ActiveInHierarchy()},
                              {"streak", daily->GetStreak()},
                              {"due", daily->CanGiveReward()},
                              {"pending", Pending(Rewards::DailyRewardTrack::Pending())},
                              {"revealing", Revealing(*daily)}};
    // Without a focus frame the angle reads 0, the same as for a frame that stands at 0.
    section["luckyWheel"] = {{"visible", wheel->GetSceneObject().ActiveInHierarchy()},
                             {"rotating", wheel->IsRotating()},
                             {"target", wheel->targetIndex},
                             {"angle", wheel->focusFrameTransform ? wheel->focusFrameTransform->LocalEulerAngles().z : 0.0f},
                             {"freeSpin", wheel->CanRotateDaily()},
                             {"pending", Pending(Rewards::LuckyWheelDraw::Pending())},
                             {"revealing", Revealing(*wheel)}};
    section["ratePrompt"] = {{"visible", rate->GetSceneObject().ActiveInHierarchy()}, {"due", rate->ShouldRateGame()}};
}

}
