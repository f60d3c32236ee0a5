#include "content/GameTypeContent.h"

#include "content/MenuWidgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/GameTypeSelectMenuView.h"

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

namespace {

constexpr glm::vec2 kCloseSize{80.0f, 80.0f};
constexpr glm::vec2 kChoice{300.0f, 140.0f};
constexpr glm::vec2 kTypeButton{380.0f, 76.0f};
constexpr glm::vec2 kScore{200.0f, 76.0f};
constexpr float kTypeStep = 92.0f;

Button& Close(Transform& page) {
    Button& close = W::IconButton("Close", page, W::kTopLeft, kCloseSize, {W::kMargin, W::kMargin}, "icon/close", "");
    close.GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return close;
}

}

MenuScene::GameTypeSelectMenuView& GameTypeContent::Build(Transform& canvas) {
    RectTransform& panel = W::Page("GameTypeSelectMenuView", canvas, true);
    auto& view = panel.GetSceneObject().AddComponent<MenuScene::GameTypeSelectMenuView>();

    RectTransform& modeSelect = W::Widget("ModeSelect", panel.GetTransform(), W::kCentre, {0.0f, 0.0f});
    modeSelect.Stretch();
    Transform& first = modeSelect.GetTransform();
    W::Label("Title", first, W::kTopLeft, {360.0f, 80.0f}, {120.0f, W::kMargin}, 40, TextAnchor::MiddleLeft).SetText(W::Caption("ChooseGame"));
    view._single = &W::Button("Single", first, W::kCentre, kChoice, {-170.0f, 0.0f}, W::Caption("SinglePlayer"), 32, W::kAccent);
    view._multiplayer = &W::Button("Multiplayer", first, W::kCentre, kChoice, {170.0f, 0.0f}, W::Caption("Duel"), 32, W::kAccent);
    view._closeModeSelect = &Close(first);
    view._modeSelect = &modeSelect.GetSceneObject();

    RectTransform& gameType = W::Widget("GameType", panel.GetTransform(), W::kCentre, {0.0f, 0.0f});
    gameType.Stretch();
    Transform& second = gameType.GetTransform();
    W::Label("Title", second, W::kTopLeft, {360.0f, 80.0f}, {120.0f, W::kMargin}, 40, TextAnchor::MiddleLeft).SetText(W::Caption("SinglePlayer"));
    W::Label("BestTitle", second, W::kCentre, kScore, {200.0f, -2.0f * kTypeStep}, 24).SetText(W::Caption("Best"));
    struct Row {
        const char* button;
        const char* caption;
        const char* score;
        Button* MenuScene::GameTypeSelectMenuView::*buttonField;
        Text* MenuScene::GameTypeSelectMenuView::*scoreField;
    };
    const Row rows[] = {
        {"OneWay", "OneWay", "OneWayBestScore", &MenuScene::GameTypeSelectMenuView::_oneWay,
         &MenuScene::GameTypeSelectMenuView::_oneWayBestScore},
        {"TwoWay", "TwoWay", "TwoWayBestScore", &MenuScene::GameTypeSelectMenuView::_twoWay,
         &MenuScene::GameTypeSelectMenuView::_twoWayBestScore},
        {"TimeAttack", "TimeAttack", "TimeAttackBestScore", &MenuScene::GameTypeSelectMenuView::_timeAttack,
         &MenuScene::GameTypeSelectMenuView::_timeAttackBestScore},
        {"BombAttack", "BombAttack", "BombAttackBestScore", &MenuScene::GameTypeSelectMenuView::_bombAttack,
         &MenuScene::GameTypeSelectMenuView::_bombAttackBestScore},
    };
    for (int i = 0; i < 4; ++i) {
        const float y = (static_cast<float>(i) - 1.0f) * kTypeStep;
        const Row& row = rows[i];
        view.*row.buttonField = &W::Button(row.button, second, W::kCentre, kTypeButton, {-100.0f, y}, W::Caption(row.caption), 30, W::kAccent);
        Text& score = W::Label(row.score, second, W::kCentre, kScore, {200.0f, y}, 34);
        score.SetText("0");
        view.*row.scoreField = &score;
    }
    view._closeGameType = &Close(second);
    gameType.GetSceneObject().SetActive(false);
    view._gameType = &gameType.GetSceneObject();
    return view;
}

}
