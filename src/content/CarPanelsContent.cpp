/*
 * Builds the widgets of the garage and showroom panels and stores pointers to them in the fields
 * of each panel's view. Both take the same car stage, and share the title, the arrows and the
 * layout upward from the bottom edge. The garage has to be built first, since the showroom's view
 * keeps a pointer to the garage's. No click handling is set up here beyond the Cancel shortcuts;
 * the views get the buttons to work with.
 */
#include "content/CarPanelsContent.h"

#include "content/MenuWidgets.h"
#include "content/UpgradeRowContent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/CarShowroomMenuView.h"
#include "menu/GarageMenuView.h"

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

namespace {

constexpr glm::vec2 kArrow{90.0f, 90.0f};
constexpr float kArrowY = -40.0f;  // a little above the middle, clear of the rows below
constexpr float kRowStep = 72.0f;
constexpr glm::vec2 kWideButton{300.0f, 70.0f};

// The key goes through W::Caption and is not shown as it stands. The indent of 120 is the same in
// both panels, though only the showroom puts a Back button in that corner.
void Title(Transform& page, const char* key) {
    W::Label("Title", page, W::kTopLeft, {360.0f, 80.0f}, {120.0f, W::kMargin}, 40, TextAnchor::MiddleLeft).SetText(W::Caption(key));
}

// The pointers are taken by reference, so the buttons land directly in the fields of the calling
// view. The offsets mirror each other to keep both arrows equally far from their edges.
void Arrows(Transform& page, Button*& prev, Button*& next) {
    prev = &W::Button("PrevCar", page, W::kLeft, kArrow, {W::kMargin, kArrowY}, "<", 48);
    next = &W::Button("NextCar", page, W::kRight, kArrow, {-W::kMargin, kArrowY}, ">", 48);
}

// A quality's base value over its reachable maximum, as the showroom shows them.
void QualityBars(Transform& page, const char* name, const char* key, float fromBottom, Slider*& current, Slider*& max) {
    // Offsets grow downward, so a height above the bottom edge is passed negated.
    RectTransform& row = W::Widget(name, page, W::kBottom, {UpgradeRowContent::kWidth, 40.0f}, {0.0f, -fromBottom});
    row.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    Transform& inside = row.GetTransform();
    W::Label("Name", inside, W::kLeft, {160.0f, 36.0f}, {12.0f, 0.0f}, 22, TextAnchor::MiddleLeft).SetText(W::Caption(key));
    // The maximum lies 7 above the row's middle and the current value 7 below it. At a height of
    // 10 each, that leaves a gap of 4 between them.
    max = &W::Bar("Max", inside, W::kLeft, {440.0f, 10.0f}, {180.0f, -7.0f}, W::kBarMax);
    current = &W::Bar("Current", inside, W::kLeft, {440.0f, 10.0f}, {180.0f, 7.0f}, W::kBarLevel);
}

}

MenuScene::GarageMenuView& CarPanelsContent::BuildGarage(Transform& canvas, MenuScene::CarSelectionView& stage) {
    RectTransform& page = W::Page("GarageMenuView", canvas, false);
    auto& view = page.GetSceneObject().AddComponent<MenuScene::GarageMenuView>();
    Transform& inside = page.GetTransform();
    // Only the address is kept, so the stage must outlive the panel.
    view._carSelectionView = &stage;
    Title(inside, "Garage");
    Arrows(inside, view._prevCar, view._nextCar);
    // Rows are stacked from the bottom: Brake at the margin, Handling 72 above it and Engine 144
    // above it. A further row would also have to raise the Select button below.
    view._engine = &UpgradeRowContent::Build("Engine", "Engine", inside, W::kMargin + 2.0f * kRowStep, true);
    view._handling = &UpgradeRowContent::Build("Handling", "Handling", inside, W::kMargin + kRowStep, true);
    view._brake = &UpgradeRowContent::Build("Brake", "Brake", inside, W::kMargin, true);
    // The top row's offset plus its height, and 16 more as a gap, so Select sits just over the
    // rows.
    const float above = W::kMargin + 2.0f * kRowStep + UpgradeRowContent::kHeight + 16.0f;
    view._select = &W::Button("Select", inside, W::kBottom, kWideButton, {0.0f, -above}, W::Caption("Select"), 32, W::kGo);
    // Esc, or B, leaves as the panel's own way out does: by selecting the car on show.
    view._select->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return view;
}

MenuScene::CarShowroomMenuView& CarPanelsContent::BuildShowroom(Transform& canvas, MenuScene::CarSelectionView& stage,
                                                                MenuScene::GarageMenuView& garage) {
    RectTransform& page = W::Page("CarShowroomMenuView", canvas, false);
    auto& view = page.GetSceneObject().AddComponent<MenuScene::CarShowroomMenuView>();
    Transform& inside = page.GetTransform();
    view._carSelectionView = &stage;
    view._garageMenuView = &garage;
    view._back = &W::IconButton("Back", inside, W::kTopLeft, {80.0f, 80.0f}, {W::kMargin, W::kMargin}, "icon/close", "");
    view._back->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    Title(inside, "Showroom");
    Arrows(inside, view._prevCar, view._nextCar);
    // The lowest bars start 16 above the 70-high buttons. The rows are 40 high and 46 apart, which
    // leaves 6 between them.
    const float bars = W::kMargin + kWideButton.y + 16.0f;
    QualityBars(inside, "BrakeBars", "Brake", bars, view._brakeCurrent, view._brakeMax);
    QualityBars(inside, "HandlingBars", "Handling", bars + 46.0f, view._handlingCurrent, view._handlingMax);
    QualityBars(inside, "EngineBars", "Engine", bars + 92.0f, view._engineCurrent, view._engineMax);
    // Buttons 300 wide, centred 160 to either side of the middle, leave 20 between this one and
    // TestDrive.
    view._buy = &W::Button("Buy", inside, W::kBottom, kWideButton, {-160.0f, -W::kMargin}, "", 28, W::kGo);
    // The button is made with an empty caption, and its label is handed to the view to fill in.
    view._buyLabel = view._buy->GetSceneObject().GetComponentInChildren<Text>(true);
    view._garage = &W::Button("Garage", inside, W::kBottom, kWideButton, {-160.0f, -W::kMargin}, W::Caption("Garage"), 28, W::kAccent);
    // Garage has the same place and size as Buy, so it starts hidden; showing both at once would
    // stack them.
    view._garage->GetSceneObject().SetActive(false);
    view._testDrive = &W::Button("TestDrive", inside, W::kBottom, kWideButton, {160.0f, -W::kMargin}, W::Caption("TestDrive"), 28, W::kAccent);
    return view;
}

}
