/*
 * Links the back button to hiding the panel and passes the question of a due reward to the menu,
 * answering no when none is set.
 */
#include "rewards/DailyRewardView.h"

#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "rewards/DailyRewardMenu.h"

namespace Korvan {

bool DailyRewardView::CanGiveReward() const { return dailyRewardMenu ? dailyRewardMenu->CanGiveReward() : false; }

void DailyRewardView::Awake() {
    if (_back) _backHandle = _back->onClick.Connect([this] { Hide(); });
}

void DailyRewardView::OnDestroy() {
    // The listener captures this view, so it must not outlive it.
    if (_back) _back->onClick.Disconnect(_backHandle);
}

void DailyRewardView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
