/*
 * Hides the wheel's panel on back, unless a spin is under way.
 */
#include "rewards/LuckyWheelView.h"

#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "rewards/LuckyWheelMenu.h"

namespace Korvan {

void LuckyWheelView::Back() {
    // Without a linked menu there is no spin to wait for, so the panel can be hidden.
    if (_luckyWheelMenu && _luckyWheelMenu->IsRotating()) return;
    Hide();
}

void LuckyWheelView::Awake() {
    if (_back) _backHandle = _back->onClick.Connect([this] { Back(); });
}

void LuckyWheelView::OnDestroy() {
    if (_back) _back->onClick.Disconnect(_backHandle);
}

void LuckyWheelView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
