#include "content/RewardsContent.h"

#include "content/Icons.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/DailyRewardMenu.h"
#include "rewards/LuckyWheelMenu.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <string>

namespace Korvan::Content {

using namespace Engine;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.82f};
constexpr glm::vec4 kFace{0.12f, 0.14f, 0.18f, 0.92f};
constexpr glm::vec4 kGold{0.98f, 0.76f, 0.18f, 1.0f};
constexpr glm::vec4 kGo{0.10f, 0.55f, 0.20f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kBottom{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 0.0f};

constexpr glm::vec2 kItemSize{150.0f, 210.0f};  // canvas units; seven fit across 1280
constexpr float kItemGap = 10.0f;
constexpr float kWheelRadius = 230.0f;  // canvas units

// The pictures of the track and the wheel, by prize.
constexpr const char* kItemSprites[7] = {"icon/coin", "icon/wrench", "icon/coin", "icon/wrench",
                                         "icon/coin", "icon/wrench", "icon/car"};
constexpr const char* kSegmentSprites[8] = {"icon/car", "icon/coin", "icon/wrench", "icon/coin",
                                            "icon/wrench", "icon/coin", "icon/wrench", "icon/coin"};

std::string Caption(std::string_view key) {
    return Localization::Instance().GetLocalizedString(RewardsContent::kTable, key);
}

RectTransform& Widget(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 offset = {0.0f, 0.0f}) {
    RectTransform& rect = CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.Place(anchor, size, offset);
    return rect;
}

Image& Picture(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, const char* sprite) {
    Image& image = Widget(name, parent, anchor, size, offset).GetSceneObject().AddComponent<Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

Text& Label(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, int fontSize,
            std::string_view text) {
    Text& label = Widget(name, parent, anchor, size, offset).GetSceneObject().AddComponent<Text>();
    label.fontSize = fontSize;
    label.color = kWhite;
    label.shadowColor = {0.0f, 0.0f, 0.0f, 0.55f};
    label.raycastTarget = false;
    label.SetText(text);
    return label;
}

Button& Face(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
             std::string_view caption, glm::vec4 color) {
    RectTransform& face = Widget(name, parent, anchor, size, offset);
    face.GetSceneObject().AddComponent<Image>().color = color;
    Text& text = Label("Label", face.GetTransform(), kCentre, size, {0.0f, 0.0f}, 30, caption);
    text.shadowColor = {};
    return face.GetSceneObject().AddComponent<Button>();
}

// A full-screen page that takes every pointer, switched off until shown.
RectTransform& Page(const char* name, Transform& canvas) {
    RectTransform& page = CreateObject(name, &canvas).AddComponent<RectTransform>();
    page.Stretch();
    page.GetSceneObject().AddComponent<Image>().color = kBackdrop;
    page.GetSceneObject().SetActive(false);
    return page;
}

// The dimmed background with its tap-to-continue button, then the prize's picture and caption
// over it; both hidden until a reveal.
template <class Menu>
void BuildReveal(Menu& menu, Transform& parent) {
    RectTransform& background = CreateObject("RewardBackground", &parent).AddComponent<RectTransform>();
    background.Stretch();
    menu.rewardBackground = &background.GetSceneObject().AddComponent<Image>();
    menu.rewardBackground->color = {0.0f, 0.0f, 0.0f, 0.0f};
    RectTransform& tap = Widget("TapToContinueButton", background.GetTransform(), kBottom, {520.0f, 84.0f}, {0.0f, -40.0f});
    tap.GetSceneObject().AddComponent<Image>().color = kGo;
    menu.tapToContinueText = &Label("Label", tap.GetTransform(), kCentre, {520.0f, 84.0f}, {0.0f, 0.0f}, 32, Caption("TapToContinue"));
    menu.tapToContinueButton = &tap.GetSceneObject().AddComponent<Button>();
    menu.rewardIcon = &Picture("RewardIcon", parent, kCentre, {120.0f, 120.0f}, {0.0f, -40.0f}, "icon/gift");
    menu.rewardAmountText = &Label("RewardAmountText", menu.rewardIcon->GetTransform(), kBottom, {600.0f, 70.0f},
                                   {0.0f, 80.0f}, 48, "");
    background.GetSceneObject().SetActive(false);
    menu.rewardIcon->GetSceneObject().SetActive(false);
}

}

DailyRewardMenu& RewardsContent::BuildDailyReward(Transform& canvas) {
    RectTransform& page = Page("DailyRewardView", canvas);
    RectTransform& content = CreateObject("DailyRewardMenu", &page.GetTransform()).AddComponent<RectTransform>();
    content.Stretch();
    auto& menu = content.GetSceneObject().AddComponent<DailyRewardMenu>();
    Label("Title", content.GetTransform(), kTop, {800.0f, 90.0f}, {0.0f, 60.0f}, 60, Caption("DailyRewardTitle"));

    const float span = 7.0f * kItemSize.x + 6.0f * kItemGap;
    for (int id = 0; id < DailyRewardMenu::kItemCount; ++id) {
        const auto i = static_cast<std::size_t>(id);
        const std::string name = fmt::format("RewardItem{}", id);
        const float x = -span * 0.5f + kItemSize.x * 0.5f + static_cast<float>(id) * (kItemSize.x + kItemGap);
        // Drawn before the item, behind it: a gold border.
        Image& frame = Picture("FocusFrame", content.GetTransform(), kCentre, kItemSize + glm::vec2(12.0f), {x, 10.0f}, "");
        frame.color = kGold;
        menu.focusFrames[i] = &frame;
        RectTransform& item = Widget(name.c_str(), content.GetTransform(), kCentre, kItemSize, {x, 10.0f});
        item.GetSceneObject().AddComponent<Image>().color = kFace;
        menu.itemButtons[i] = &item.GetSceneObject().AddComponent<Button>();
        Label("Day", item.GetTransform(), kTop, {kItemSize.x, 36.0f}, {0.0f, 8.0f}, 24,
              fmt::format("{} {}", Caption("Day"), id + 1));
        menu.itemIcons[i] = &Picture("Icon", item.GetTransform(), kCentre, {84.0f, 84.0f}, {0.0f, -6.0f}, kItemSprites[i]);
        menu.amountTexts[i] = &Label("Amount", item.GetTransform(), kBottom, {kItemSize.x, 40.0f}, {0.0f, -14.0f}, 24,
                                     Caption(fmt::format("Item{}", id)));
        Image& clear = Picture("Clear", item.GetTransform(), kCentre, {96.0f, 96.0f}, {0.0f, -6.0f}, "icon/check");
        clear.color = {0.3f, 0.9f, 0.4f, 1.0f};
        menu.labelClears[i] = &clear.GetSceneObject();
        RectTransform& tag = Widget("Today", item.GetTransform(), kTop, {120.0f, 34.0f}, {0.0f, -20.0f});
        tag.GetSceneObject().AddComponent<Image>().color = kGold;
        tag.GetSceneObject().GetComponent<Image>()->raycastTarget = false;
        Label("Label", tag.GetTransform(), kCentre, {120.0f, 34.0f}, {0.0f, 0.0f}, 22, Caption("Today")).shadowColor = {};
        menu.tagsToday[i] = &tag.GetSceneObject();
    }
    BuildReveal(menu, content.GetTransform());
    return menu;
}

LuckyWheelMenu& RewardsContent::BuildLuckyWheel(Transform& canvas) {
    RectTransform& page = Page("LuckyWheelView", canvas);
    RectTransform& content = CreateObject("LuckyWheelMenu", &page.GetTransform()).AddComponent<RectTransform>();
    content.Stretch();
    auto& menu = content.GetSceneObject().AddComponent<LuckyWheelMenu>();
    for (int i = 0; i < LuckyWheelMenu::kSegmentCount; ++i) menu.percentages[static_cast<std::size_t>(i)] = kWeights[i];
    Label("Title", content.GetTransform(), kTop, {800.0f, 80.0f}, {0.0f, 30.0f}, 54, Caption("LuckyWheelTitle"));

    // The wheel's centre; each slice hangs from it by the middle of its bottom edge.
    RectTransform& hub = Widget("Wheel", content.GetTransform(), kCentre, {0.0f, 0.0f}, {-140.0f, 30.0f});
    const float scale = kWheelRadius / static_cast<float>(Icons::kWheelRadius);
    const float halfWidth = std::ceil(static_cast<float>(Icons::kWheelRadius) * std::sin(3.14159265f / 8.0f)) + 2.0f;
    const glm::vec2 sliceSize{2.0f * halfWidth * scale, (static_cast<float>(Icons::kWheelRadius) + 2.0f) * scale};
    for (int i = 0; i < LuckyWheelMenu::kSegmentCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const std::string name = fmt::format("Segment{}", i);
        RectTransform& slice = Widget(name.c_str(), hub.GetTransform(), kCentre, sliceSize);
        slice.pivot = {0.5f, 1.0f};
        Image& face = slice.GetSceneObject().AddComponent<Image>();
        face.sprite = fmt::format("wheel/segment-{}", i % Icons::kWheelSegments);
        face.raycastTarget = false;
        slice.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 360.0f - 45.0f * static_cast<float>(i)});
        menu.itemIcons[s] = &Picture("Icon", slice.GetTransform(), kTop, {64.0f, 64.0f}, {0.0f, 34.0f}, kSegmentSprites[s]);
        menu.amountTexts[s] = &Label("Amount", slice.GetTransform(), kTop, {150.0f, 32.0f}, {0.0f, 100.0f}, 22,
                                     Caption(fmt::format("Segment{}", i)));
    }
    RectTransform& frame = Widget("FocusFrame", hub.GetTransform(), kCentre, sliceSize);
    frame.pivot = {0.5f, 1.0f};
    Image& glow = frame.GetSceneObject().AddComponent<Image>();
    glow.sprite = "wheel/segment-0";
    glow.color = {1.0f, 1.0f, 1.0f, 0.35f};
    glow.raycastTarget = false;
    menu.focusFrameTransform = &frame.GetTransform();
    Picture("Cap", hub.GetTransform(), kCentre, {90.0f, 90.0f}, {0.0f, 0.0f}, "icon/star").color = kGold;

    menu.spinButton = &Face("Spin", content.GetTransform(), kCentre, {300.0f, 100.0f}, {380.0f, 30.0f}, Caption("Spin"), kGo);
    Image& video = Picture("VideoIcon", menu.spinButton->GetTransform(), {1.0f, 0.0f}, {44.0f, 44.0f}, {-6.0f, 6.0f}, "icon/play");
    menu.videoIcon = &video.GetSceneObject();
    BuildReveal(menu, content.GetTransform());
    return menu;
}

}
