#include "content/GameOverContent.h"

#include "common/CarUpgradeItemView.h"
#include "common/GameTexts.h"
#include "common/NoCurrencyView.h"
#include "content/DisplayCopyStage.h"
#include "content/Icons.h"
#include "content/NoCurrencyContent.h"
#include "content/UpgradeRowContent.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameOverMenuView.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Korvan::Content {

using namespace Engine;

namespace {

constexpr int kSortOrder = 30;  // above the heads-up display and the pause menu
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 kButtonSize{300.0f, 60.0f};  // canvas units; two side by side fit a phone held upright
constexpr float kButtonGap = 160.0f;             // canvas units from the centre to each column
constexpr float kButtonsTop = 186.0f;            // canvas units from the top edge to the first row
constexpr float kButtonRowStep = 70.0f;
constexpr float kIconSize = 36.0f;               // the ad mark at a button's left end
constexpr float kIconInset = 14.0f;
constexpr float kRowsBottom = 16.0f;             // canvas units from the bottom edge to the last row
constexpr float kRowStep = 70.0f;

RectTransform& Widget(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 offset = {0.0f, 0.0f}) {
    RectTransform& rect = CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
    rect.Place(anchor, size, offset);
    return rect;
}

Text& Label(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, int fontSize, glm::vec2 offset) {
    Text& text = Widget(parent, name, anchor, size, offset).GetSceneObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = kWhite;
    return text;
}

// top: canvas units from the top edge. A button that plays an advertisement says so with the play
// mark at its left end, and its caption centres in the rest.
Button& MakeButton(SceneObject& parent, const char* name, std::string_view caption, float top, float column,
                   glm::vec4 color, bool playsAd = false) {
    RectTransform& rect = Widget(parent, name, {0.5f, 0.0f}, kButtonSize, {column * kButtonGap, top});
    rect.GetSceneObject().AddComponent<Image>().color = color;
    Button& button = rect.GetSceneObject().AddComponent<Button>();
    RectTransform& label = CreateObject("Label", &rect.GetTransform()).AddComponent<RectTransform>();
    label.Stretch();
    if (playsAd) {
        Image& icon = Widget(rect.GetSceneObject(), "AdIcon", {0.0f, 0.5f}, {kIconSize, kIconSize}, {kIconInset, 0.0f})
                          .GetSceneObject()
                          .AddComponent<Image>();
        icon.sprite = "icon/play";
        icon.color = kWhite;
        icon.raycastTarget = false;
        const float taken = kIconInset + kIconSize;
        label.sizeDelta = {-taken, 0.0f};
        label.anchoredPosition = {taken * 0.5f, 0.0f};
    }
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.SetText(caption);
    text.fontSize = 28;
    text.color = kWhite;
    text.raycastTarget = false;
    return button;
}

}

GameScene::GameOverMenuView* GameOverContent::Build() {
    SceneObject& root = CreateObject("GameOverMenuView");
    // Hidden from the start, so the view wakes, and binds its buttons, once they exist.
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    RectTransform& backdrop = CreateObject("Backdrop", &root.GetTransform()).AddComponent<RectTransform>();
    backdrop.Stretch();
    backdrop.GetSceneObject().AddComponent<Image>().color = {0.02f, 0.03f, 0.05f, 0.8f};
    // The arrows and Enter work its buttons while it shows (it hides the driving they steer).
    root.AddComponent<FocusNavigator>();

    // The result and its four buttons from the top; the upgrade panel, the car over its three rows,
    // from the bottom, so that both fit 16:9, 4:3 and a phone held upright.
    auto& view = root.AddComponent<GameScene::GameOverMenuView>();
    view._title = &Label(root, "Title", {0.5f, 0.0f}, {640.0f, 64.0f}, 52, {0.0f, 16.0f});  // within a phone held upright
    view._score = &Label(root, "Score", {0.5f, 0.0f}, {600.0f, 56.0f}, 48, {0.0f, 84.0f});
    view._distanceUnit = Common::GameTexts::Get("DistanceUnit");
    view._distance = &Label(root, "Distance", {0.5f, 0.0f}, {600.0f, 36.0f}, 30, {0.0f, 140.0f});
    Icons::RegisterWhenDrawn();
    const float secondRow = kButtonsTop + kButtonRowStep;
    view._continue = &MakeButton(root, "Continue", Common::GameTexts::Get("Continue"), kButtonsTop, -1.0f,
                                 {0.10f, 0.55f, 0.20f, 1.0f}, true);
    view._claimX2 = &MakeButton(root, "ClaimX2", "+500", kButtonsTop, 1.0f, {0.80f, 0.55f, 0.05f, 1.0f}, true);
    view._restart = &MakeButton(root, "Restart", Common::GameTexts::Get("Restart"), secondRow, -1.0f, {0.15f, 0.35f, 0.70f, 1.0f});
    view._mainMenu = &MakeButton(root, "MainMenu", Common::GameTexts::Get("MainMenu"), secondRow, 1.0f, {0.35f, 0.35f, 0.40f, 1.0f});
    // Shown buttons close ranks: one left of a row centres, an empty row gives its place to the next.
    view._buttonsTop = kButtonsTop;
    view._rowStep = kButtonRowStep;
    view._columnStep = 2.0f * kButtonGap;

    Transform& panel = root.GetTransform();
    view._brake = &UpgradeRowContent::Build("Brake", "Brake", panel, kRowsBottom, true);
    view._handling = &UpgradeRowContent::Build("Handling", "Handling", panel, kRowsBottom + kRowStep, true);
    view._engine = &UpgradeRowContent::Build("Engine", "Engine", panel, kRowsBottom + 2.0f * kRowStep, true);
    RectTransform& frame = Widget(root, "CarView", {0.5f, 1.0f}, {340.0f, 170.0f},
                                  {0.0f, -(kRowsBottom + 3.0f * kRowStep + 4.0f)});
    DisplayCopyStage& stage = frame.GetSceneObject().AddComponent<DisplayCopyStage>();
    stage.frame = &frame;
    view._carStage = &stage;
    view._noCurrencyView = &NoCurrencyContent::Build(panel);
    return &view;
}

}
