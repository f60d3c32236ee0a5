/*
 * Drives a spin from click to payment. SpinClick starts it at once when the daily spin is free,
 * otherwise after a watched ad; RunWheel then draws and records the segment, and RotateWheel turns
 * the frame until it rests there. ShowReward plays the shared reveal and pays last. Since the debt
 * lives in preferences, the animation decides nothing: cutting it short changes only when the
 * prize is paid.
 */
#include "rewards/LuckyWheelMenu.h"

#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>

namespace Korvan {

using namespace Engine;
using Rewards::LuckyWheelDraw;
using Rewards::WheelTurn;

void LuckyWheelMenu::Awake() {
    if (spinButton) _spinLink = spinButton->onClick.Connect([this] { SpinClick(); });
    if (tapToContinueButton) _continueLink = tapToContinueButton->onClick.Connect([this] { ContinueButton(); });
}

void LuckyWheelMenu::OnDestroy() {
    if (spinButton) spinButton->onClick.Disconnect(_spinLink);
    if (tapToContinueButton) tapToContinueButton->onClick.Disconnect(_continueLink);
}

void LuckyWheelMenu::Start() {
    ContinueButton();
    SetVideoIcon();
}

void LuckyWheelMenu::OnEnable() { SetVideoIcon(); }

void LuckyWheelMenu::OnDisable() {
    // Going away stops the spin and its reveal: the wheel must not stay locked as turning when it
    // shows again, and the drawn segment is still owed.
    isRotating = false;
    // Granting goes through the storage instance, so payment is tried only while that exists;
    // otherwise the mark stays in preferences for a later PayPending.
    if (Common::Stores::Storage::Exists()) LuckyWheelDraw::PayPending();
}

// The icon tells the player that the next spin costs an ad.
void LuckyWheelMenu::SetVideoIcon() { videoIcon->SetActive(!CanRotateDaily()); }

void LuckyWheelMenu::SpinClick() {
    if (isRotating) return;
    try {
        if (CanRotateDaily()) {
            Common::AnalyticsProxy::Instance().LuckyWheelDaily();
            RunWheel();
            return;
        }
        auto& ads = Common::MobileAdsProxy::Instance();
        if (!ads.CanShowReward()) {
            Log::Error("Cannot show reward video");
            return;
        }
        Common::AnalyticsProxy::Instance().LuckyWheelForVideo();
        // The ad may finish after this menu is destroyed. The callback holds only a weak reference
        // and tests it before touching the menu.
        std::weak_ptr<int> alive = _alive;
        ads.ShowReward([this, alive](bool watched) {
            if (!alive.expired()) CheckIfWatchedVideo(watched);
        });
    } catch (const std::invalid_argument& e) {
        Log::Error("LuckyWheelMenu: {}; no spin", e.what());
    }
}

void LuckyWheelMenu::CheckIfWatchedVideo(bool watched) {
    // An ad that was not watched to its reward draws and counts nothing.
    if (watched) RunWheel();
}

void LuckyWheelMenu::RunWheel() {
    // The target is fixed before the animation, which only has to arrive at it. Count must come
    // before the routine, because the routine's end pays whatever is marked.
    targetIndex = CalculateChance();
    videoIcon->SetActive(true);
    // One write counts the day and marks the segment pending, free and paid spins alike, before
    // anything turns.
    LuckyWheelDraw::Count(targetIndex);
    StartRoutine(RotateWheel());
}

Routine LuckyWheelMenu::RotateWheel() {
    // Stays set through the reveal as well, which blocks further spin clicks and the view's back
    // button until the prize is paid.
    isRotating = true;
    float speed = rotationSpeed;
    for (;;) {
        const float rest = WheelTurn::SegmentAngle(targetIndex);
        const glm::vec3 angles = focusFrameTransform->LocalEulerAngles();
        if (WheelTurn::Step(angles.z, speed, targetIndex)) {
            // Sets the exact rest angle so that no remainder of the last step shows; segment 2,
            // for example, rests at 270 degrees.
            focusFrameTransform->SetLocalEulerAngles({angles.x, angles.y, rest});
            co_await ShowReward();
            isRotating = false;
            co_return;
        }
        co_await NextFrame{};
        // Turns from the angle read before the wait, one step per frame, so the spin's duration
        // depends on the frame rate.
        focusFrameTransform->SetLocalEulerAngles({angles.x, angles.y, angles.z - speed});
    }
}

Routine LuckyWheelMenu::ShowReward() {
    const auto i = static_cast<std::size_t>(targetIndex);
    co_await Reveal(*itemIcons[i], *amountTexts[i]);
    // If OnDisable has already paid, the mark is gone and this does nothing.
    LuckyWheelDraw::PayPending();
}

void LuckyWheelMenu::Inspect(Readout& out) const {
    out.Add("rotating", isRotating);
    out.Add("angle", focusFrameTransform ? focusFrameTransform->LocalEulerAngles().z : 0.0f);
    out.Add("freeSpin", CanRotateDaily());
    const auto pending = LuckyWheelDraw::Pending();
    // Index 0 is a real segment, so -1 stands for nothing pending.
    out.Add("pending", pending ? *pending : -1);
    InspectReveal(out);
}

}
