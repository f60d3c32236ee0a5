#include "content/HudContent.h"

#include "engine/services/AdsClient.h"
#include "engine/services/BannerView.h"

#include "common/FPSCounter.h"
#include "game/ui/CountDownLabel.h"
#include "common/GameTexts.h"
#include "content/Icons.h"
#include "content/SettingsContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/PortraitPlacement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControl.h"
#include "game/frame/GameActions.h"
#include "game/player/HoldButton.h"
#include "game/player/JoystickView.h"
#include "game/ui/GameplayMenuView.h"
#include "game/ui/KeysHintView.h"
#include "game/ui/PauseMenuView.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace Korvan::Content {

using namespace Engine;
using GameScene::GameplayMenuView;
using GameScene::HoldButton;
using GameScene::PauseMenuView;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPanel{0.05f, 0.06f, 0.08f, 0.55f};
constexpr glm::vec4 kButton{0.12f, 0.14f, 0.18f, 0.85f};
constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
// The pause menu's buttons: light faces with dark captions stand out from the dimmed run behind.
constexpr glm::vec4 kMenuFace{0.94f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kMenuCaption{0.07f, 0.08f, 0.10f, 1.0f};
constexpr glm::vec4 kBombFill{0.9f, 0.35f, 0.1f, 1.0f};

constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr glm::vec2 kTopCentre{0.5f, 0.0f};
constexpr glm::vec2 kTopRight{1.0f, 0.0f};
constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};
constexpr glm::vec2 kBottomCentre{0.5f, 1.0f};
constexpr glm::vec2 kBottomRight{1.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

constexpr float kMargin = 24.0f;        // canvas units from the screen's edge
constexpr float kThumbMargin = 40.0f;   // the held controls sit further in, clear of the bezel
constexpr float kHoldSize = 150.0f;     // horn and nitro
constexpr float kHoldGap = 20.0f;
constexpr float kJoystickSize = 240.0f;
constexpr float kPauseSize = 96.0f;
// Upright, the thumb controls stand above the banner advertisement rather than beside it.
constexpr float kBannerClear = Engine::BannerView::kHeight + kMargin;
// Upright, the clock and the gauge go below the pause button and the frame-rate counter.
constexpr float kPortraitClockTop = kMargin + kPauseSize + 12.0f + 28.0f + kMargin;
constexpr glm::vec2 kMenuButton{400.0f, 80.0f};
constexpr float kMenuStep = 100.0f;     // between the pause menu's button rows

RectTransform& Widget(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    RectTransform& rect = CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.Place(anchor, size, offset);
    return rect;
}

// As Widget, placed otherwise while the screen is taller than wide.
RectTransform& Oriented(RectTransform& rect, Placement portrait) {
    PortraitPlacement& placement = rect.GetSceneObject().AddComponent<PortraitPlacement>();
    placement.landscape = {rect.anchorMin, rect.sizeDelta, rect.anchoredPosition};
    placement.portrait = portrait;
    placement.Apply();
    return rect;
}

Text& Label(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, int fontSize,
            TextAnchor alignment) {
    RectTransform& rect = Widget(name, parent, anchor, size, offset);
    Text& text = rect.GetSceneObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = kWhite;
    // Over the moving road: white lane markings would swallow a bare white label.
    text.shadowColor = {0.0f, 0.0f, 0.0f, 0.55f};
    text.raycastTarget = false;
    return text;
}

// A face and a caption filling it; the caption passes the pointer to the face's widget.
SceneObject& Face(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                  std::string_view caption, int fontSize, glm::vec4 face, glm::vec4 ink) {
    RectTransform& rect = Widget(name, parent, anchor, size, offset);
    rect.GetSceneObject().AddComponent<Image>().color = face;
    RectTransform& label = CreateObject("Label", &rect.GetTransform()).AddComponent<RectTransform>();
    label.Stretch();
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.SetText(caption);
    text.fontSize = fontSize;
    text.color = ink;
    return rect.GetSceneObject();
}

// A face showing an icon, with a smaller caption under it when one is given.
SceneObject& IconFace(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                      const char* sprite, std::string_view caption = {}) {
    RectTransform& rect = Widget(name, parent, anchor, size, offset);
    rect.GetSceneObject().AddComponent<Image>().color = kButton;
    const bool captioned = !caption.empty();
    const float iconSize = size.y * (captioned ? 0.5f : 0.7f);
    const float iconTop = captioned ? size.y * 0.14f : (size.y - iconSize) * 0.5f;
    RectTransform& icon = Widget("Icon", rect.GetTransform(), kTopCentre, {iconSize, iconSize}, {0.0f, iconTop});
    Image& picture = icon.GetSceneObject().AddComponent<Image>();
    picture.sprite = sprite;
    picture.color = kWhite;
    picture.raycastTarget = false;
    if (captioned) {
        const float captionHeight = size.y * 0.24f;
        Text& text = Label("Label", rect.GetTransform(), kBottomCentre, {size.x, captionHeight},
                           {0.0f, -size.y * 0.08f}, static_cast<int>(captionHeight * 0.7f), TextAnchor::MiddleCenter);
        text.SetText(caption);
        text.shadowColor = {};
        text.raycastTarget = true;
    }
    return rect.GetSceneObject();
}

Button& MenuButton(const char* name, Transform& parent, int row, std::string_view caption) {
    const float y = (static_cast<float>(row) - 1.5f) * kMenuStep;
    return Face(name, parent, kCentre, kMenuButton, {0.0f, y}, caption, 36, kMenuFace, kMenuCaption).AddComponent<Button>();
}

PauseMenuView& BuildPauseMenu(Transform& canvas, GameplayMenuView& hud) {
    RectTransform& panel = CreateObject("PauseMenuView", &canvas).AddComponent<RectTransform>();
    panel.Stretch();
    // The backdrop catches every pointer, so nothing of the run under it can be pressed.
    panel.GetSceneObject().AddComponent<Image>().color = kBackdrop;
    PauseMenuView& view = panel.GetSceneObject().AddComponent<PauseMenuView>();
    view._gameplayMenu = &hud;

    // The title over the buttons, clear of the top edge even on the widest screens.
    const float titleY = 0.5f * kMenuStep - 0.5f * (kMenuButton.y + 3.0f * kMenuStep) - kMargin - 45.0f;
    Label("Title", panel.GetTransform(), kCentre, {600.0f, 90.0f}, {0.0f, titleY}, 64, TextAnchor::MiddleCenter)
        .SetText(Common::GameTexts::Get("Paused"));

    // Continue, restart and main menu centred on the screen; the settings row below them.
    RectTransform& group = Widget("ButtonsGroup", panel.GetTransform(), kCentre,
                                  {kMenuButton.x, kMenuButton.y + 3.0f * kMenuStep}, {0.0f, 0.5f * kMenuStep});
    view._buttonsGroup = &group.GetSceneObject();
    Transform& buttons = group.GetTransform();
    view._continueButton = &MenuButton("ContinueButton", buttons, 0, Common::GameTexts::Get("Continue"));
    view._restartButton = &MenuButton("RestartButton", buttons, 1, Common::GameTexts::Get("Restart"));
    view._mainMenuButton = &MenuButton("MainMenuButton", buttons, 2, Common::GameTexts::Get("MainMenu"));
    view._settingsButton = &MenuButton("SettingsButton", buttons, 3, Common::GameTexts::Get("Settings"));
    // The arrows or the d-pad walk the buttons, Enter or A presses; continue has the focus when the
    // menu opens, so Enter goes on with the run at once. B goes on too (Esc, P and Start come
    // through the input's Pause).
    panel.GetSceneObject().AddComponent<FocusNavigator>().initial = &view._continueButton->GetSceneObject();
    view._continueButton->GetSceneObject().AddComponent<ActionShortcut>(Engine::DeviceAction::Cancel);

    panel.GetSceneObject().SetActive(false);
    return view;
}

void BuildFpsCounter(Transform& canvas) {
    RectTransform& rect = Widget("FPSCounter", canvas, kTopRight, {180.0f, 28.0f},
                                 {-kMargin, kMargin + kPauseSize + 12.0f});
    Common::FPSCounter& counter = rect.GetSceneObject().AddComponent<Common::FPSCounter>();
    Transform& row = rect.GetTransform();
    counter._minField = &Label("MinField", row, {0.0f, 0.5f}, {60.0f, 28.0f}, {0.0f, 0.0f}, 20, TextAnchor::MiddleCenter);
    counter._avgField = &Label("AvgField", row, kCentre, {60.0f, 28.0f}, {0.0f, 0.0f}, 20, TextAnchor::MiddleCenter);
    counter._maxField = &Label("MaxField", row, {1.0f, 0.5f}, {60.0f, 28.0f}, {0.0f, 0.0f}, 20, TextAnchor::MiddleCenter);
    canvas.GetSceneObject().AddComponent<ActionShortcut>(GameScene::GameActions::Get().frameCounter, &rect.GetSceneObject());
}

void PlaceJoystick(GameScene::JoystickView& joystickView, Transform& hud) {
    SceneObject& joystick = joystickView.GetSceneObject();
    joystick.GetTransform().SetParent(&hud, false);
    RectTransform& rect = joystick.GetComponent<RectTransform>() ? *joystick.GetComponent<RectTransform>()
                                                                   : joystick.AddComponent<RectTransform>();
    // The stick draws its own ring and thumb and takes the pointer as a handler: no face of its own.
    rect.Place(kBottomLeft, {kJoystickSize, kJoystickSize}, {kThumbMargin, -kThumbMargin});
    Oriented(rect, {kBottomLeft, {kJoystickSize, kJoystickSize}, {kThumbMargin, -kBannerClear}});
    if (!joystick.GetComponent<Engine::TouchControl>()) joystick.AddComponent<Engine::TouchControl>();
}

// Score and distance at the top left; the speed above the banner advertisement, which takes the
// bottom centre of the screen, and upright above the thumb controls, which take the bottom row.
void AddReadouts(Transform& hud, GameplayMenuView& view) {
    Text& score = Label("Score", hud, kTopLeft, {320.0f, 56.0f}, {kMargin, kMargin}, 44, TextAnchor::MiddleLeft);
    Text& distance = Label("Distance", hud, kTopLeft, {320.0f, 36.0f}, {kMargin, kMargin + 60.0f}, 28,
                           TextAnchor::MiddleLeft);
    Text& speed = Label("Speed", hud, kBottomCentre, {300.0f, 64.0f},
                        {0.0f, -(Engine::BannerView::kHeight + kMargin / 2.0f)}, 48, TextAnchor::MiddleCenter);
    Oriented(*speed.GetSceneObject().GetComponent<RectTransform>(),
             {kBottomCentre, {300.0f, 64.0f}, {0.0f, -(kBannerClear + kJoystickSize + 16.0f)}});
    view._score = &score;
    view._distance = &distance;
    view._speed = &speed;
    view._distanceSuffix = " " + std::string(Common::GameTexts::Get("DistanceUnit"));
    view._speedSuffix = " " + std::string(Common::GameTexts::Get("SpeedUnit"));
}

// The time attack's clock at the top centre.
void AddTimeLeft(Transform& hud, GameplayMenuView& view) {
    RectTransform& timeGroup = Widget("TimeLeftGroup", hud, kTopCentre, {220.0f, 72.0f}, {0.0f, kMargin});
    Oriented(timeGroup, {kTopCentre, {220.0f, 72.0f}, {0.0f, kPortraitClockTop}});
    timeGroup.GetSceneObject().AddComponent<Image>().color = kPanel;
    RectTransform& timeText = CreateObject("TimeLeft", &timeGroup.GetTransform()).AddComponent<RectTransform>();
    timeText.Stretch();
    Text& timeLeft = timeText.GetSceneObject().AddComponent<Text>();
    timeLeft.fontSize = 56;
    timeLeft.color = kWhite;
    view._timeLeftGroup = &timeGroup.GetSceneObject();
    view._timeLeft = &timeLeft;
}

// The bomb attack's gauge below the clock: a slider that is a gauge, not a control.
void AddBombGauge(Transform& hud, GameplayMenuView& view) {
    RectTransform& bombGroup = Widget("BombGroup", hud, kTopCentre, {360.0f, 36.0f}, {0.0f, kMargin + 80.0f});
    Oriented(bombGroup, {kTopCentre, {360.0f, 36.0f}, {0.0f, kPortraitClockTop + 80.0f}});
    RectTransform& bombRect = CreateObject("Bomb", &bombGroup.GetTransform()).AddComponent<RectTransform>();
    bombRect.Stretch();
    bombRect.GetSceneObject().AddComponent<Image>().color = kPanel;
    Slider& bomb = bombRect.GetSceneObject().AddComponent<Slider>();
    bomb.interactable = false;
    RectTransform& fill = CreateObject("Fill", &bombRect.GetTransform()).AddComponent<RectTransform>();
    Image& fillImage = fill.GetSceneObject().AddComponent<Image>();
    fillImage.color = kBombFill;
    fillImage.raycastTarget = false;
    bomb.fill = &fill;
    bomb.SetValueWithoutNotify(1.0f);
    view._bombGroup = &bombGroup.GetSceneObject();
    view._bomb = &bomb;
}

// The duel: the gap to the rival under the clock (where the bomb attack has its gauge), and a
// marker that follows the rival on the screen, under every other widget.
void AddDuel(Transform& hud, GameplayMenuView& view) {
    RectTransform& marker = Widget("RivalMarker", hud, kTopLeft, {44.0f, 44.0f}, {0.0f, 0.0f});
    marker.pivot = {0.5f, 1.0f};
    // Squares turned into diamonds: a light rim around the rival's colour reads on sky and road.
    const auto diamond = [&](const char* name, float side, glm::vec4 colour) -> Image& {
        RectTransform& part = Widget(name, marker.GetTransform(), kCentre, {side, side}, {0.0f, 0.0f});
        part.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
        Image& image = part.GetSceneObject().AddComponent<Image>();
        image.color = colour;
        image.raycastTarget = false;
        return image;
    };
    diamond("Rim", 30.0f, kWhite);
    view._rivalMarkerFill = &diamond("Fill", 21.0f, kWhite);
    view._rivalMarker = &marker;

    Text& gap = Label("DuelGap", hud, kTopCentre, {360.0f, 40.0f}, {0.0f, kMargin + 80.0f}, 30, TextAnchor::MiddleCenter);
    Oriented(*gap.GetSceneObject().GetComponent<RectTransform>(), {kTopCentre, {360.0f, 40.0f}, {0.0f, kPortraitClockTop + 80.0f}});
    view._duelGap = &gap;
    view._gapAhead = Common::GameTexts::Get("DuelAhead");
    view._gapBehind = Common::GameTexts::Get("DuelBehind");
}

// Pause at the top right; nitro and horn under the right thumb, upright above the banner.
void AddButtons(Transform& hud, GameplayMenuView& view) {
    Icons::RegisterWhenDrawn();
    Button& pause = IconFace("PauseButton", hud, kTopRight, {kPauseSize, kPauseSize}, {-kMargin, kMargin}, "icon/pause")
                        .AddComponent<Button>();
    HoldButton& nitro = IconFace("NitroButton", hud, kBottomRight, {kHoldSize, kHoldSize},
                                 {-kThumbMargin, -kThumbMargin}, "icon/nitro", Common::GameTexts::Get("Nitro"))
                            .AddComponent<HoldButton>();
    HoldButton& horn = IconFace("HornButton", hud, kBottomRight, {kHoldSize, kHoldSize},
                                {-kThumbMargin - kHoldSize - kHoldGap, -kThumbMargin}, "icon/horn", Common::GameTexts::Get("Horn"))
                           .AddComponent<HoldButton>();
    // Upright, both stand above the banner in one row with the stick, and the speed above them.
    Oriented(*nitro.GetSceneObject().GetComponent<RectTransform>(),
             {kBottomRight, {kHoldSize, kHoldSize}, {-kThumbMargin, -kBannerClear}});
    Oriented(*horn.GetSceneObject().GetComponent<RectTransform>(),
             {kBottomRight, {kHoldSize, kHoldSize}, {-kThumbMargin - kHoldSize - kHoldGap, -kBannerClear}});
    view._pauseButton = &pause;
    // A desktop shows no thumb controls until a finger touches the screen; the keys work them.
    nitro.GetSceneObject().AddComponent<Engine::TouchControl>();
    horn.GetSceneObject().AddComponent<Engine::TouchControl>();
    view._hornButton = &horn;
    view._nitroButton = &nitro;
}

// The keys, once, at the start of the first run: under the distance, clear of the countdown; upright
// under the clock's column.
void AddKeysHint(Transform& hud) {
    constexpr glm::vec2 size{430.0f, 80.0f};
    Text& hint = Label("KeysHint", hud, kTopLeft, size, {kMargin, kMargin + 128.0f}, 20, TextAnchor::MiddleLeft);
    Oriented(*hint.GetSceneObject().GetComponent<RectTransform>(), {kTopLeft, size, {kMargin, kPortraitClockTop + 136.0f}});
    hint.SetText(Common::GameTexts::Get("KeysHint"));
    hint.GetSceneObject().AddComponent<GameScene::KeysHintView>();
}

// The start countdown's digits, then the word that starts the run, just above the player's car
// (which the follow camera keeps a little below the middle of the screen).
void AddCountDown(Transform& hud, const GameScene::CountDownView& countDown) {
    Text& digit = Label("CountDown", hud, kCentre, {300.0f, 160.0f}, {0.0f, -90.0f}, 140, TextAnchor::MiddleCenter);
    GameScene::CountDownLabel& label = digit.GetSceneObject().AddComponent<GameScene::CountDownLabel>();
    label.countDown = &countDown;
    label.text = &digit;
    label.go = Common::GameTexts::Get("Go");
}

}

GameplayMenuView& HudContent::Build(GameScene::JoystickView* joystick, const GameScene::CountDownView* countDown) {
    SceneObject& canvasObject = CreateObject("HudCanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {kReferenceWidth, kReferenceHeight};
    canvas.matchWidthOrHeight = 0.5f;
    Transform& root = canvasObject.GetTransform();

    RectTransform& hudRect = CreateObject("GameplayMenuView", &root).AddComponent<RectTransform>();
    hudRect.Stretch();
    // The view binds its widgets when it wakes: it stays inactive until they are all in place.
    SceneObject& hudObject = hudRect.GetSceneObject();
    hudObject.SetActive(false);
    Transform& hud = hudRect.GetTransform();
    GameplayMenuView& view = hudObject.AddComponent<GameplayMenuView>();

    AddDuel(hud, view);  // first: the marker passes under everything else
    AddReadouts(hud, view);
    AddTimeLeft(hud, view);
    AddBombGauge(hud, view);
    AddButtons(hud, view);
    AddKeysHint(hud);
    if (countDown) AddCountDown(hud, *countDown);

    AudioSource& hornClip = CreateObject("HornClip", &hud).AddComponent<AudioSource>();
    hornClip.clip = "horn";
    hornClip.loop = true;
    view._hornClip = &hornClip;

    if (joystick) {
        PlaceJoystick(*joystick, hud);
        view._joystick = joystick->GetSceneObject().GetComponent<OnScreenJoystick>();
    }

    BuildFpsCounter(root);
    // The pause menu on a canvas of its own over the banner advertisement, so that its backdrop
    // dims the banner with the rest of the run.
    SceneObject& pauseObject = CreateObject("PauseCanvas");
    Canvas& pauseCanvas = pauseObject.AddComponent<Canvas>();
    pauseCanvas.referenceResolution = canvas.referenceResolution;
    pauseCanvas.matchWidthOrHeight = canvas.matchWidthOrHeight;
    pauseCanvas.sortOrder = Engine::AdsClient::kBannerSortOrder + 1;
    Transform& pauseRoot = pauseObject.GetTransform();
    view._pauseMenu = &BuildPauseMenu(pauseRoot, view);
    // Over the pause menu, which hides its buttons while the settings are open.
    view._pauseMenu->_settingsMenu = &SettingsContent::Build(pauseRoot);
    hudObject.SetActive(true);
    return view;
}

}
