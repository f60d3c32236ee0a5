/*
 * Handles the two answers to the rating prompt. Either button goes through Back, which records the
 * answer and hides the panel; the rate button then also opens the store page.
 */
#include "rewards/RateGameView.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Links.h"
#include "engine/ui/Button.h"
#include "rewards/RateGameMenu.h"

#include <fmt/format.h>

namespace Korvan {

// Only a starting value: storeLink is listed in Fields, so it can be set like the other fields.
RateGameView::RateGameView() : storeLink(fmt::format("market://details?id={}", Engine::AppIdentity::kIdentifier)) {}

void RateGameView::Awake() {
    if (_laterButton) _laterHandle = _laterButton->onClick.Connect([this] { Back(); });
    if (_rateGameButton) _rateHandle = _rateGameButton->onClick.Connect([this] { RateGameClick(); });
}

void RateGameView::OnDestroy() {
    if (_laterButton) _laterButton->onClick.Disconnect(_laterHandle);
    if (_rateGameButton) _rateGameButton->onClick.Disconnect(_rateHandle);
}

void RateGameView::Back() {
    // Choosing later counts as an answer too, since both buttons write this flag.
    Engine::Prefs::SetInt(ALREADY_RATE_GAME_KEY, 1);
    Hide();
}

void RateGameView::RateGameClick() {
    // Stores the answer and hides the panel before the link is opened, so the answer does not
    // depend on the store opening.
    Back();
    // Through the system's handler for links, never a shell.
    Engine::Links::Open(storeLink);
}

void RateGameView::Inspect(Engine::Readout& out) const {
    out.Add("visible", GetSceneObject().ActiveInHierarchy());
    out.Add("due", ShouldRateGame());
}

}
