/*
 * Draws the reward track from the stored streak and runs the claim of today's item.
 * DailyRewardTrack holds the streak, the date and the prize still owed; this panel only reads
 * them, asks for a claim and triggers the payment. A click goes through Claim, then a reveal
 * coroutine, and PayPending comes last. Disabling the panel calls PayPending as well, which covers
 * a reveal that never reached its end.
 */
#include "rewards/DailyRewardMenu.h"

#include "common/stores/Storage.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvan {

using namespace Engine;
using Rewards::DailyRewardTrack;

namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}

void DailyRewardMenu::Awake() {
    for (int id = 0; id < kItemCount; ++id) {
        // A slot may lack a button, and its link is then left unset. The id is captured by value,
        // so each listener keeps its own item number.
        if (Button* button = itemButtons[static_cast<std::size_t>(id)]) {
            _itemLinks[static_cast<std::size_t>(id)] = button->onClick.Connect([this, id] { OnGetRewardButtonClick(id); });
        }
    }
    if (tapToContinueButton) _continueLink = tapToContinueButton->onClick.Connect([this] { ContinueButton(); });
}

void DailyRewardMenu::OnDestroy() {
    for (int id = 0; id < kItemCount; ++id) {
        if (Button* button = itemButtons[static_cast<std::size_t>(id)]) button->onClick.Disconnect(_itemLinks[static_cast<std::size_t>(id)]);
    }
    if (tapToContinueButton) tapToContinueButton->onClick.Disconnect(_continueLink);
}

void DailyRewardMenu::OnEnable() { SetAllItems(); }

void DailyRewardMenu::OnDisable() {
    // Going away stops the reveal; its prize is still owed.
    if (Common::Stores::Storage::Exists()) DailyRewardTrack::PayPending();
}

// Every item is reset first, so the later passes need not undo an older state. With a streak of 2,
// items 0 and 1 are shown as cleared and item 2 may get the tag. With a full streak all are
// cleared, and the check avoids an index one past the arrays.
void DailyRewardMenu::SetAllItems() {
    for (int id = 0; id < kItemCount; ++id) TurnOnItem(id);
    const int n = GetStreak();
    for (int id = 0; id < n; ++id) ClearItem(id);
    if (n != kItemCount) SetTagToday(n);
}

// The icon, frame, label and tag of every item must be set, since they are used without the null
// check that the buttons get.
void DailyRewardMenu::TurnOnItem(int id) {
    const auto i = static_cast<std::size_t>(id);
    itemIcons[i]->color = kWhite;
    focusFrames[i]->SetEnabled(false);
    labelClears[i]->SetActive(false);
    tagsToday[i]->SetActive(false);
}

void DailyRewardMenu::ClearItem(int id) {
    const auto i = static_cast<std::size_t>(id);
    itemIcons[i]->color = clearColor;
    focusFrames[i]->SetEnabled(false);
    labelClears[i]->SetActive(true);
    tagsToday[i]->SetActive(false);
}

void DailyRewardMenu::SetTagToday(int id) {
    // When nothing can be claimed now, the next item keeps the plain look that TurnOnItem gave it.
    if (!CanGiveReward()) return;
    const auto i = static_cast<std::size_t>(id);
    itemIcons[i]->color = kWhite;
    focusFrames[i]->SetEnabled(true);
    labelClears[i]->SetActive(false);
    tagsToday[i]->SetActive(true);
}

void DailyRewardMenu::OnGetRewardButtonClick(int id) {
    // Only the item whose number equals the streak can be claimed: at streak 3 a click on item 2
    // or 4 does nothing.
    if (!CanGiveReward() || id != GetStreak()) return;
    // The streak, the date and the pending item go in one write, before anything is shown.
    if (!DailyRewardTrack::Claim(id)) return;
    StopAllRoutines();
    StartRoutine(GiveReward(id));
    // Repaints from the stored streak, which the claim has already changed, without waiting for
    // the reveal.
    SetAllItems();
}

// If the routine is stopped during the reveal, the payment line is not reached. What is owed is
// kept in DailyRewardTrack and not in this coroutine, so OnDisable can still pay it.
Routine DailyRewardMenu::GiveReward(int id) {
    const auto i = static_cast<std::size_t>(id);
    co_await Reveal(*itemIcons[i], *amountTexts[i]);
    DailyRewardTrack::PayPending();
}

void DailyRewardMenu::Inspect(Readout& out) const {
    out.Add("streak", GetStreak());
    out.Add("due", CanGiveReward());
    const auto pending = DailyRewardTrack::Pending();
    // -1 means that nothing is owed; 0 would not do, being the first item's number.
    out.Add("pending", pending ? *pending : -1);
    InspectReveal(out);
}

}
