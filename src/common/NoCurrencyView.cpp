/*
 * Starts the notice at full opacity whenever it is enabled and runs Fade as a routine, which ends
 * by hiding the panel.
 */
#include "common/NoCurrencyView.h"

#include "engine/core/Time.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvan::Common {

void NoCurrencyView::Awake() { _waitForSeconds = Engine::WaitForSeconds{kHoldSeconds}; }

void NoCurrencyView::OnEnable() {
    if (_canvasGroup) _canvasGroup->alpha = 1.0f;
    StartRoutine(Fade());
}

Engine::Routine NoCurrencyView::Fade() {
    co_await _waitForSeconds;
    float i = 1.0f;
    while (i >= 0.0f) {
        if (_canvasGroup) _canvasGroup->alpha = i;
        co_await Engine::NextFrame{};
        // Alpha drops by 1 per second of game time, so the fade itself lasts about a second.
        i -= Engine::Time::DeltaTime();
    }
    Hide();
}

void NoCurrencyView::Inspect(Engine::Readout& out) const {
    out.Add("visible", GetSceneObject().ActiveInHierarchy());
    out.Add("alpha", _canvasGroup ? _canvasGroup->alpha : 1.0f);
}

}
