/*
 * Builds the daily reward, lucky wheel and rate panels out of scene objects and wires the finished
 * parts into the menu and view components that drive them. In the two prize panels the view sits
 * on the page and the menu on a content child, while the back button hangs from the page itself.
 * Parts are stored by index, so a card or segment has the same number in the sprite tables, the
 * caption keys and the menu's arrays. Siblings made later are drawn over earlier ones, so the
 * order of creation is also the layering.
 */
#include "content/RewardsContent.h"

#include "content/Icons.h"
#include "content/MenuWidgets.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Localization.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/DailyRewardMenu.h"
#include "rewards/DailyRewardView.h"
#include "rewards/LuckyWheelMenu.h"
#include "rewards/LuckyWheelView.h"
#include "rewards/PendingPrizes.h"
#include "rewards/RateGameMenu.h"
#include "rewards/RateGameView.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <string>

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

namespace {

constexpr glm::vec4 kGold{0.98f, 0.76f, 0.18f, 1.0f};
// Anchors are fractions of the parent with y growing downwards, so {0.5, 1} is the middle of the
// bottom edge and a negative y offset from it moves a widget up into its parent.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kBottom{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr float kMargin = 24.0f;
constexpr glm::vec2 kBackSize{180.0f, 64.0f};

constexpr glm::vec2 kItemSize{150.0f, 210.0f};  // canvas units; seven fit across 1280
constexpr float kItemGap = 10.0f;
// Radius on screen; Icons::kWheelRadius is the radius the slice size is worked out in, and
// BuildLuckyWheel scales from that one to this.
constexpr float kWheelRadius = 230.0f;  // canvas units

// The pictures of the track and of the wheel, by prize.
constexpr const char* kItemSprites[7] = {"icon/coin", "icon/wrench", "icon/coin", "icon/wrench",
                                         "icon/coin", "icon/wrench", "icon/car"};
// Indexed like kWeights and the captions Segment0 to Segment7, so a segment can only change place
// if all three are reordered together.
constexpr const char* kSegmentSprites[8] = {"icon/car", "icon/coin", "icon/wrench", "icon/coin",
                                            "icon/wrench", "icon/coin", "icon/wrench", "icon/coin"};

// A key may view a temporary string, as with the fmt::format calls below: the temporary lasts to
// the end of the full statement, so the lookup still finds it intact.
std::string_view Caption(std::string_view key) {
    return Localization::Instance().GetLocalizedString(RewardsContent::kTable, key);
}

Image& Picture(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, const char* sprite) {
    Image& image = W::Widget(name, parent, anchor, size, offset).GetSceneObject().AddComponent<Image>();
    image.sprite = sprite;
    // Pictures lie over cards and buttons, so they must not catch the pointer meant for what is
    // beneath them.
    image.raycastTarget = false;
    return image;
}

Text& Label(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, int fontSize,
            std::string_view text) {
    Text& label = W::Label(name, parent, anchor, size, offset, fontSize);
    label.SetText(text);
    return label;
}

// The panel's content under its page, filling it.
RectTransform& Content(const char* name, RectTransform& page) {
    RectTransform& content = CreateObject(name, &page.GetTransform()).AddComponent<RectTransform>();
    content.Stretch();
    return content;
}

// Esc or B works it, as on every panel with a way back.
Button& Back(RectTransform& page) {
    Button& back = W::Button("Back", page.GetTransform(), kTopLeft, kBackSize, {kMargin, kMargin}, Caption("Back"), 28);
    back.GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return back;
}

// The dimmed background with its tap-to-continue button, then the prize's picture and caption
// over it; both hidden until a reveal.
void BuildReveal(Rewards::RewardReveal& reveal, Transform& parent) {
    RectTransform& background = CreateObject("RewardBackground", &parent).AddComponent<RectTransform>();
    background.Stretch();
    reveal.rewardBackground = &background.GetSceneObject().AddComponent<Image>();
    // Starts fully transparent as well as inactive, so switching the object on does not dim the
    // panel until the alpha is raised.
    reveal.rewardBackground->color = {0.0f, 0.0f, 0.0f, 0.0f};
    reveal.tapToContinueButton = &W::Button("TapToContinueButton", background.GetTransform(), kBottom, {520.0f, 84.0f},
                                            {0.0f, -40.0f}, Caption("TapToContinue"), 32, W::kGo);
    // Relies on W::Button making its caption as the first child; another child put before it would
    // break this lookup.
    reveal.tapToContinueText = reveal.tapToContinueButton->GetTransform().Child(0)->GetSceneObject().GetComponent<Text>();
    reveal.rewardIcon = &Picture("RewardIcon", parent, kCentre, {120.0f, 120.0f}, {0.0f, -40.0f}, "icon/gift");
    reveal.rewardAmountText = &Label("RewardAmountText", reveal.rewardIcon->GetTransform(), kBottom, {600.0f, 70.0f},
                                     {0.0f, 80.0f}, 48, "");
    // Two switches are enough: the continue button is a child of the background and the amount
    // text a child of the icon, so each goes with its parent.
    background.GetSceneObject().SetActive(false);
    reveal.rewardIcon->GetSceneObject().SetActive(false);
}

}

RewardsContent::Panels RewardsContent::Build(Transform& canvas) {
    // Braces evaluate from left to right, so the pages are made in this order and the rate prompt,
    // being last, lies over the other two.
    Panels panels{&BuildDailyReward(canvas), &BuildLuckyWheel(canvas), &BuildRateGame(canvas)};
    // Made without a parent, outside the panels, so a panel being switched off does not switch it
    // off too.
    CreateObject("PendingPrizes").AddComponent<PendingPrizes>();
    return panels;
}

DailyRewardView& RewardsContent::BuildDailyReward(Transform& canvas) {
    RectTransform& page = W::Page("DailyRewardView", canvas, true);
    RectTransform& content = Content("DailyRewardMenu", page);
    auto& menu = content.GetSceneObject().AddComponent<DailyRewardMenu>();
    Label("Title", content.GetTransform(), kTop, {800.0f, 90.0f}, {0.0f, 60.0f}, 60, Caption("DailyRewardTitle"));

    // Seven cards and six gaps: 7 * 150 + 6 * 10 = 1110. Half a span left of the centre plus half
    // a card gives the first card's middle, -555 + 75 = -480; each step adds 160, so card 3 stands
    // at 0 and card 6 at 480.
    const float span = 7.0f * kItemSize.x + 6.0f * kItemGap;
    for (int id = 0; id < DailyRewardMenu::kItemCount; ++id) {
        const auto i = static_cast<std::size_t>(id);
        const std::string name = fmt::format("RewardItem{}", id);
        const float x = -span * 0.5f + kItemSize.x * 0.5f + static_cast<float>(id) * (kItemSize.x + kItemGap);
        // Drawn before the item, behind it: a gold border.
        Image& frame = Picture("FocusFrame", content.GetTransform(), kCentre, kItemSize + glm::vec2(12.0f), {x, 10.0f}, "");
        // The frame is 12 larger than the card both ways, so 6 units of gold show on each side.
        // That stays below the gap of 10, so a frame drawn after its left neighbour's card does
        // not cover that card's edge.
        frame.color = kGold;
        menu.focusFrames[i] = &frame;
        RectTransform& item = W::Widget(name.c_str(), content.GetTransform(), kCentre, kItemSize, {x, 10.0f});
        item.GetSceneObject().AddComponent<Image>().color = W::kFace;
        menu.itemButtons[i] = &item.GetSceneObject().AddComponent<Button>();
        // Ids count from 0 but days are shown from 1, so item 0 reads as day 1.
        Label("Day", item.GetTransform(), kTop, {kItemSize.x, 36.0f}, {0.0f, 8.0f}, 24,
              fmt::format("{} {}", Caption("Day"), id + 1));
        menu.itemIcons[i] = &Picture("Icon", item.GetTransform(), kCentre, {84.0f, 84.0f}, {0.0f, -6.0f}, kItemSprites[i]);
        // The amount is wording from the table under Item0 to Item6, not worked out from a number
        // here, so each id needs its entry there.
        menu.amountTexts[i] = &Label("Amount", item.GetTransform(), kBottom, {kItemSize.x, 40.0f}, {0.0f, -14.0f}, 24,
                                     Caption(fmt::format("Item{}", id)));
        Image& clear = Picture("Clear", item.GetTransform(), kCentre, {96.0f, 96.0f}, {0.0f, -6.0f}, "icon/check");
        clear.color = {0.3f, 0.9f, 0.4f, 1.0f};
        // The whole object is kept, not the Image, so that switching it also switches its
        // children; the tag for today below needs this for its label.
        menu.labelClears[i] = &clear.GetSceneObject();
        Image& tag = Picture("Today", item.GetTransform(), kTop, {120.0f, 34.0f}, {0.0f, -20.0f}, "");
        tag.color = kGold;
        Label("Label", tag.GetTransform(), kCentre, {120.0f, 34.0f}, {0.0f, 0.0f}, 22, Caption("Today")).shadowColor = {};
        menu.tagsToday[i] = &tag.GetSceneObject();
    }
    // Comes after the loop so that the background and the prize are drawn over all seven cards.
    BuildReveal(menu, content.GetTransform());

    auto& view = page.GetSceneObject().AddComponent<DailyRewardView>();
    view.dailyRewardMenu = &menu;
    // Added to the page after the content, so it is drawn above the reveal's background as well.
    view._back = &Back(page);
    return view;
}

LuckyWheelView& RewardsContent::BuildLuckyWheel(Transform& canvas) {
    RectTransform& page = W::Page("LuckyWheelView", canvas, true);
    RectTransform& content = Content("LuckyWheelMenu", page);
    auto& menu = content.GetSceneObject().AddComponent<LuckyWheelMenu>();
    // The weights add up to 100: 1 for the car, 63 over the four coin segments and 36 over the
    // three wrench segments. A change to one should be balanced in another to keep that sum.
    for (int i = 0; i < LuckyWheelMenu::kSegmentCount; ++i) menu.percentages[static_cast<std::size_t>(i)] = kWeights[i];
    Label("Title", content.GetTransform(), kTop, {800.0f, 80.0f}, {0.0f, 30.0f}, 54, Caption("LuckyWheelTitle"));

    // The wheel's centre; each slice hangs from it by the middle of its bottom edge.
    RectTransform& hub = W::Widget("Wheel", content.GetTransform(), kCentre, {0.0f, 0.0f}, {-140.0f, 30.0f});
    const float scale = kWheelRadius / static_cast<float>(Icons::kWheelRadius);
    // Half the width of a 45 degree slice is radius * sin(22.5 degrees), rounded up, plus a margin
    // of 2. With an icon radius of 100 that is 39 + 2 = 41, so a slice is 82 by 102, then scaled
    // by 230 / 100 = 2.3.
    const float halfWidth = std::ceil(static_cast<float>(Icons::kWheelRadius) * std::sin(3.14159265f / 8.0f)) + 2.0f;
    const glm::vec2 sliceSize{2.0f * halfWidth * scale, (static_cast<float>(Icons::kWheelRadius) + 2.0f) * scale};
    // Segment 0 is turned by 360 degrees and so stands upright, segment 1 by 315, segment 2 by
    // 270. The icon and amount are children of the slice and turn with it.
    for (int i = 0; i < LuckyWheelMenu::kSegmentCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const std::string name = fmt::format("Segment{}", i);
        RectTransform& slice = W::Widget(name.c_str(), hub.GetTransform(), kCentre, sliceSize);
        // Rotation goes about the pivot, so with it at the bottom middle the slice swings around
        // the hub instead of spinning in place.
        slice.pivot = {0.5f, 1.0f};
        Image& face = slice.GetSceneObject().AddComponent<Image>();
        // The remainder repeats the faces when there are fewer of them than segments.
        face.sprite = fmt::format("wheel/segment-{}", i % Icons::kWheelSegments);
        face.raycastTarget = false;
        // Segment i lies where the frame rests for it.
        slice.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 360.0f - 45.0f * static_cast<float>(i)});
        menu.itemIcons[s] = &Picture("Icon", slice.GetTransform(), kTop, {64.0f, 64.0f}, {0.0f, 34.0f}, kSegmentSprites[s]);
        menu.amountTexts[s] = &Label("Amount", slice.GetTransform(), kTop, {176.0f, 30.0f}, {0.0f, 100.0f}, 20,
                                     Caption(fmt::format("Segment{}", i)));
    }
    // Same size and pivot as a slice, so turning it by a segment's angle lays it exactly over that
    // segment. It is made after the slices to shine over them, and before the cap, which hides the
    // point where they meet.
    RectTransform& frame = W::Widget("FocusFrame", hub.GetTransform(), kCentre, sliceSize);
    frame.pivot = {0.5f, 1.0f};
    Image& glow = frame.GetSceneObject().AddComponent<Image>();
    glow.sprite = "wheel/segment-0";
    glow.color = {1.0f, 1.0f, 1.0f, 0.35f};
    glow.raycastTarget = false;
    menu.focusFrameTransform = &frame.GetTransform();
    Picture("Cap", hub.GetTransform(), kCentre, {90.0f, 90.0f}, {0.0f, 0.0f}, "icon/star").color = kGold;

    menu.spinButton = &W::Button("Spin", content.GetTransform(), kCentre, {300.0f, 100.0f}, {380.0f, 30.0f}, Caption("Spin"), 40, W::kGo);
    Image& video = Picture("VideoIcon", menu.spinButton->GetTransform(), {1.0f, 0.0f}, {44.0f, 44.0f}, {-6.0f, 6.0f}, "icon/play");
    // Kept as an object apart from the button, so the icon can be shown or hidden while the button
    // stays.
    menu.videoIcon = &video.GetSceneObject();
    BuildReveal(menu, content.GetTransform());

    auto& view = page.GetSceneObject().AddComponent<LuckyWheelView>();
    view._luckyWheelMenu = &menu;
    view._back = &Back(page);
    return view;
}

RateGameView& RewardsContent::BuildRateGame(Transform& canvas) {
    RectTransform& page = W::Page("RateGameView", canvas, true);
    auto& view = page.GetSceneObject().AddComponent<RateGameView>();
    // The box reaches 140 above and below the centre and 320 to each side. The buttons below are
    // placed from the page's centre to land inside it, so moving or shrinking the box means moving
    // them too.
    RectTransform& box = W::Widget("RateGameMenu", page.GetTransform(), kCentre, {640.0f, 280.0f});
    box.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    view._rateGameMenu = &box.GetSceneObject().AddComponent<RateGameMenu>();
    Label("Question", box.GetTransform(), kTop, {600.0f, 110.0f}, {0.0f, 24.0f}, 34, Caption("RateQuestion"));
    // Over the whole page, not only the box: the console reaches them as RateGameView/...
    view._laterButton = &W::Button("LaterButton", page.GetTransform(), kCentre, {240.0f, 76.0f}, {-140.0f, 70.0f},
                                   Caption("Later"), 32);
    view._laterButton->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);  // Esc or B: not now
    // Mirrors the other button about the centre: they span -260 to -20 and 20 to 260, leaving 40
    // units between them.
    view._rateGameButton = &W::Button("RateGameButton", page.GetTransform(), kCentre, {240.0f, 76.0f}, {140.0f, 70.0f},
                                      Caption("Rate"), 32, W::kAccent);
    return view;
}

}
