#pragma once
#include "engine/core/Date.h"
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "rewards/DailyRewardTrack.h"
#include "rewards/RewardReveal.h"

#include <glm/vec4.hpp>

#include <array>

namespace Korvan::Engine {
class Button;
class Image;
class SceneObject;
class Text;
}

namespace Korvan {

// The seven items of the daily reward track and the reveal of the one claimed. A claim counts the
// day at once and pays when the reveal ends; a prize whose reveal was cut short (the panel closed,
// the scene left) is paid as the panel goes, or at the next menu start after a crash.
class DailyRewardMenu final : public Engine::BehaviourOf<DailyRewardMenu>, public Rewards::RewardReveal {
public:
    static constexpr int kItemCount = Rewards::DailyRewardTrack::kItemCount;
    static constexpr const char* LAST_GOT_THE_REWARD = Rewards::DailyRewardTrack::LAST_GOT_THE_REWARD;
    static constexpr const char* CURRENT_REWARD_STREAK = Rewards::DailyRewardTrack::CURRENT_REWARD_STREAK;

    std::array<Engine::Button*, kItemCount> itemButtons{};  // each claims its item
    std::array<Engine::Image*, kItemCount> itemIcons{};
    std::array<Engine::Image*, kItemCount> focusFrames{};
    std::array<Engine::SceneObject*, kItemCount> labelClears{};
    std::array<Engine::SceneObject*, kItemCount> tagsToday{};
    std::array<Engine::Text*, kItemCount> amountTexts{};
    glm::vec4 clearColor{1.0f, 1.0f, 1.0f, 0.43f};

    bool CanGiveReward() const { return Rewards::DailyRewardTrack::CanGiveReward(); }
    void OnGetRewardButtonClick(int id);
    void ContinueButton() { HideReveal(); }

    int GetStreak() const { return Rewards::DailyRewardTrack::GetStreak(); }
    void SetStreak(int streak) { Rewards::DailyRewardTrack::SetStreak(streak); }
    Engine::Date GetDate() const { return Rewards::DailyRewardTrack::GetDate(); }
    void SetDate() { Rewards::DailyRewardTrack::SetDate(); }

    void SetAllItems();
    void TurnOnItem(int id);
    void ClearItem(int id);
    void SetTagToday(int id);
    Engine::Routine GiveReward(int id);

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        RewardReveal::SharedFields(field);
        field(&Self::itemButtons);
        field(&Self::itemIcons);
        field(&Self::focusFrames);
        field(&Self::labelClears);
        field(&Self::tagsToday);
        field(&Self::amountTexts);
        field(&Self::clearColor);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    std::array<Engine::Signal<>::Handle, kItemCount> _itemLinks{};
    Engine::Signal<>::Handle _continueLink = 0;
};

}
