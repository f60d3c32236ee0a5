/*
 * Puts the menu scene together in code. Build makes the stage first, since the garage and showroom
 * panels take a reference to it, then the canvas with its panels, and only at the end joins them
 * by pointers: the main menu gets the panels it opens, and garage and showroom share one notice.
 * The helpers for a page or the currency bar add the view to the object they build and fill its
 * fields from the widgets just made. Those objects must live as long as the views use them.
 */
#include "content/MenuSceneContent.h"

#include "common/NoCurrencyView.h"
#include "common/SettingsMenu.h"
#include "content/CarPanelsContent.h"
#include "content/GameTypeContent.h"
#include "content/Icons.h"
#include "content/MenuWidgets.h"
#include "content/NoCurrencyContent.h"
#include "content/RewardsContent.h"
#include "rewards/DailyRewardView.h"
#include "rewards/LuckyWheelView.h"
#include "rewards/RateGameView.h"
#include "content/SettingsContent.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/CameraRotateView.h"
#include "menu/CarSelectionView.h"
#include "menu/CarShowroomMenuView.h"
#include "menu/CurrencyView.h"
#include "menu/GameTypeSelectMenuView.h"
#include "menu/GarageMenuView.h"
#include "menu/MainMenuView.h"
#include "menu/QuitMenuView.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

namespace {

constexpr glm::vec2 kSmallButton{200.0f, 84.0f};

constexpr glm::vec3 kCarSpawn{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kCameraStart{4.5f, 2.0f, -5.5f};  // m: ahead of the turned car, to one side, a little above
constexpr glm::vec3 kCameraTarget{0.0f, 0.6f, 0.0f};   // m: the car's middle, not its wheels
constexpr glm::vec4 kPlinth{0.30f, 0.31f, 0.34f, 1.0f};
constexpr glm::vec4 kGround{0.13f, 0.14f, 0.16f, 1.0f};

void BuildStage(MenuScene::CarSelectionView& stage) {
    MeshBuilder floor;
    // Box takes a centre and half sizes, so the ground's top is at -0.06 + 0.05 = -0.01 m, a
    // centimetre under the height of 0 at which the car is placed.
    floor.Box({0.0f, -0.06f, 0.0f}, {60.0f, 0.05f, 60.0f}, kGround);
    floor.Cylinder({0.0f, -0.02f, 0.0f}, {0.0f, 1.0f, 0.0f}, 3.6f, 0.04f, 48, kPlinth);
    CreateObject("Stage").AddComponent<MeshRenderer>(floor.Build(), Material{});

    SceneObject& spawn = CreateObject("CarSpawnPosition");
    spawn.GetTransform().SetPosition(kCarSpawn);
    stage._carSpawnPosition = &spawn.GetTransform();

    SceneObject& target = CreateObject("CameraTarget");
    target.GetTransform().SetPosition(kCameraTarget);
    SceneObject& eye = CreateObject("Camera");
    // The view direction is target minus start, (-4.5, -1.4, 5.5), about 7.2 m long. quatLookAtLH
    // needs it at unit length, and normalizing it needs the two points to differ.
    eye.GetTransform().SetPositionAndRotation(kCameraStart,
                                              glm::quatLookAtLH(glm::normalize(kCameraTarget - kCameraStart), glm::vec3(0.0f, 1.0f, 0.0f)));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClipPlane = 200.0f;
    eye.AddComponent<MenuScene::CameraRotateView>()._target = &target.GetTransform();
}

// The page has a backdrop, so while it is open the menu behind it takes no pointer. The buttons'
// centres lie 280 units apart and each is 240 wide, which leaves 40 between them and 40 at each
// side of the 600-wide box.
MenuScene::QuitMenuView& BuildQuit(Transform& canvas) {
    RectTransform& page = W::Page("QuitMenuView", canvas, true);
    auto& view = page.GetSceneObject().AddComponent<MenuScene::QuitMenuView>();
    RectTransform& box = W::Widget("Box", page.GetTransform(), W::kCentre, {600.0f, 260.0f});
    box.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    W::Label("Question", box.GetTransform(), {0.5f, 0.0f}, {560.0f, 90.0f}, {0.0f, 24.0f}, 38).SetText(W::Caption("QuitQuestion"));
    view._quit = &W::Button("Quit", box.GetTransform(), W::kBottom, {240.0f, 76.0f}, {-140.0f, -30.0f}, W::Caption("Quit"), 32, W::kAccent);
    view._cancel = &W::Button("Cancel", box.GetTransform(), W::kBottom, {240.0f, 76.0f}, {140.0f, -30.0f}, W::Caption("Cancel"), 32);
    view._cancel->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return view;
}

// The page has no backdrop, so it neither dims the car nor catches pointers outside its widgets.
// Only the button fields are set here; the panel pointers wait until Build has made the panels.
MenuScene::MainMenuView& BuildMainMenu(Transform& canvas) {
    RectTransform& page = W::Page("MainMenuView", canvas, false);
    auto& view = page.GetSceneObject().AddComponent<MenuScene::MainMenuView>();
    Transform& inside = page.GetTransform();
    W::Label("Title", inside, W::kTopLeft, {360.0f, 80.0f}, {W::kMargin, W::kMargin}, 56, TextAnchor::MiddleLeft).SetText(W::Caption("Title"));
    view._quitButton = &W::Button("QuitButton", inside, W::kTopLeft, {160.0f, 56.0f}, {W::kMargin, W::kMargin + 92.0f}, W::Caption("Quit"), 26);
    view._quitButton->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    // The offset is -(24 + 84 + 20) = -128, which keeps Play 20 units above the row of small
    // buttons; it follows kSmallButton when that height changes.
    view._gameButton = &W::Button("GameButton", inside, W::kBottom, {440.0f, 96.0f}, {0.0f, -(W::kMargin + kSmallButton.y + 20.0f)},
                                  W::Caption("Play"), 44, W::kGo);
    view._garageButton = &W::IconButton("GarageButton", inside, W::kBottom, kSmallButton, {-220.0f, -W::kMargin}, "icon/wrench", W::Caption("Garage"));
    view._showroomButton = &W::IconButton("ShowroomButton", inside, W::kBottom, kSmallButton, {0.0f, -W::kMargin}, "icon/car", W::Caption("Showroom"));
    view._settingsButton = &W::IconButton("SettingsButton", inside, W::kBottom, kSmallButton, {220.0f, -W::kMargin}, "icon/star", W::Caption("Settings"));
    view._dailyRewardButton = &W::IconButton("DailyRewardButton", inside, W::kLeft, kSmallButton, {W::kMargin, -50.0f}, "icon/gift", W::Caption("DailyReward"));
    view._luckyWheelButton = &W::IconButton("LuckyWheelButton", inside, W::kLeft, kSmallButton, {W::kMargin, 50.0f}, "icon/coin", W::Caption("LuckyWheel"));
    // Page returns its object switched off. The menu opens with this page, so it is switched on
    // here, once its buttons are in place.
    page.GetSceneObject().SetActive(true);
    return view;
}

void BuildCurrency(Transform& canvas) {
    RectTransform& bar = W::Widget("CurrencyView", canvas, W::kTopRight, {240.0f, 64.0f}, {-W::kMargin, W::kMargin});
    bar.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    Image& coin = W::Widget("Coin", bar.GetTransform(), W::kLeft, {44.0f, 44.0f}, {10.0f, 0.0f}).GetSceneObject().AddComponent<Image>();
    coin.sprite = "icon/coin";
    coin.raycastTarget = false;
    // The coin covers 10 to 54 of the bar's 240 units and the value 58 to 228, so a wider value
    // would run into the coin.
    Text& value = W::Label("Value", bar.GetTransform(), {1.0f, 0.5f}, {170.0f, 56.0f}, {-12.0f, 0.0f}, 34, TextAnchor::MiddleRight);
    value.SetText("0");
    bar.GetSceneObject().AddComponent<MenuScene::CurrencyView>()._value = &value;
}

}

void MenuSceneContent::Build(Scene&) {
    // Images name their sprites by string, so the pictures are registered before the widgets that
    // use them. Without a window this call registers nothing.
    Icons::RegisterWhenDrawn();
    SceneObject& stageObject = CreateObject("CarSelectionView");
    auto& stage = stageObject.AddComponent<MenuScene::CarSelectionView>();
    BuildStage(stage);

    SceneObject& canvasObject = CreateObject("MenuCanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<FocusNavigator>();
    Transform& root = canvasObject.GetTransform();

    // Drawn in this order: the panels, then the currency over them, then the notice over all.
    MenuScene::MainMenuView& main = BuildMainMenu(root);
    MenuScene::GameTypeSelectMenuView& gameType = GameTypeContent::Build(root);
    MenuScene::GarageMenuView& garage = CarPanelsContent::BuildGarage(root, stage);
    // The showroom takes the garage as well as the stage, so the garage must be built before it.
    MenuScene::CarShowroomMenuView& showroom = CarPanelsContent::BuildShowroom(root, stage, garage);
    Common::SettingsMenu& settings = SettingsContent::Build(root);
    MenuScene::QuitMenuView& quit = BuildQuit(root);
    const RewardsContent::Panels rewards = RewardsContent::Build(root);
    BuildCurrency(root);
    Common::NoCurrencyView& notice = NoCurrencyContent::Build(root);
    // Set this late because the notice is built last, to be drawn on top; both panels point at the
    // same one.
    garage._noCurrencyView = &notice;
    showroom._noCurrencyView = &notice;

    // The main menu was built first, to lie beneath its panels, so it can only be given them now
    // that they exist.
    main._settingsMenu = &settings;
    main._carShowroomMenu = &showroom;
    main._garageMenu = &garage;
    main._gameTypeSelectMenu = &gameType;
    main._quitMenu = &quit;
    main._dailyRewardMenu = rewards.dailyReward;
    main._luckyWheelMenu = rewards.luckyWheel;
    main._rateGameMenu = rewards.rateGame;
}

}
