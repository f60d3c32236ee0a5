#pragma once
#include "engine/core/Date.h"
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "rewards/LuckyWheelDraw.h"
#include "rewards/RewardReveal.h"
#include "rewards/WheelTurn.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Korvan::Engine {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}

namespace Korvan {

// The lucky wheel: one free spin a day, more behind a rewarded ad. The segment is drawn when the
// spin starts, which also counts the day and marks the segment pending; the frame then turns,
// slows and comes to rest on it, and the reveal ends by paying it.
class LuckyWheelMenu final : public Engine::BehaviourOf<LuckyWheelMenu>, public Rewards::RewardReveal {
public:
    static constexpr int kSegmentCount = Rewards::LuckyWheelDraw::kSegmentCount;
    static constexpr const char* LAST_ROTATED_WHEEL = Rewards::LuckyWheelDraw::LAST_ROTATED_WHEEL;

    std::array<Engine::Image*, kSegmentCount> itemIcons{};
    std::array<std::int32_t, kSegmentCount> percentages{};
    std::array<Engine::Text*, kSegmentCount> amountTexts{};
    Engine::Transform* focusFrameTransform = nullptr;
    Engine::SceneObject* videoIcon = nullptr;
    Engine::Button* spinButton = nullptr;
    int targetIndex = 0;
    float rotationSpeed = Rewards::WheelTurn::kDefaultSpeed;  // degrees per frame at the start of a spin

    bool IsRotating() const { return isRotating; }
    void SpinClick();
    void ContinueButton() { HideReveal(); }
    bool CanRotateDaily() const { return Rewards::LuckyWheelDraw::CanRotateDaily(); }
    void CheckIfWatchedVideo(bool watched);
    void RunWheel();
    int CalculateChance() const { return Rewards::LuckyWheelDraw::CalculateChance(percentages); }
    Engine::Routine RotateWheel();
    Engine::Routine ShowReward();
    void SetVideoIcon();
    Engine::Date GetDate() const { return Rewards::LuckyWheelDraw::GetDate(); }
    void SetDate() { Rewards::LuckyWheelDraw::SetDate(); }

    // A copy has the widgets and settings but no listeners and no spin.
    static void Fields(auto& field) {
        RewardReveal::SharedFields(field);
        field(&Self::itemIcons);
        field(&Self::percentages);
        field(&Self::amountTexts);
        field(&Self::focusFrameTransform);
        field(&Self::videoIcon);
        field(&Self::spinButton);
        field(&Self::targetIndex, "target");
        field(&Self::rotationSpeed);
    }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    bool isRotating = false;
    Engine::Signal<>::Handle _spinLink = 0;
    Engine::Signal<>::Handle _continueLink = 0;
    // Expires with the wheel, so an ad that closes after it finds it gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}
