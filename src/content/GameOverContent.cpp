#include "content/GameOverContent.h"

#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
constexpr glm::vec2 kButtonSize{300.0f, 80.0f};  // canvas units; two side by side fit 4:3
constexpr float kButtonGap = 170.0f;             // canvas units from the centre to each column

RectTransform& Widget(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 offset = {0.0f, 0.0f}) {
    RectTransform& rect = CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
    rect.Place(anchor, size, offset);
    return rect;
}

Text& Label(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, int fontSize) {
    Text& text = Widget(parent, name, anchor, size).GetSceneObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = kWhite;
    return text;
}

Button& MakeButton(SceneObject& parent, const char* name, const char* caption, float row, float column,
                   glm::vec4 color) {
    RectTransform& rect = Widget(parent, name, {0.5f, row}, kButtonSize, {column * kButtonGap, 0.0f});
    rect.GetSceneObject().AddComponent<Image>().color = color;
    Button& button = rect.GetSceneObject().AddComponent<Button>();
    RectTransform& label = CreateObject("Label", &rect.GetTransform()).AddComponent<RectTransform>();
    label.Stretch();
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.SetText(caption);
    text.fontSize = 30;
    text.color = kWhite;
    text.raycastTarget = false;
    return button;
}

}

GameScene::GameOverMenuView* GameOverContent::Build() {
    SceneObject& root = CreateObject("GameOverMenuView");
    // Hidden from the start, so the view wakes, and binds its buttons, once they exist.
    root.SetActive(false);
    root.AddComponent<Canvas>().sortOrder = kSortOrder;
    RectTransform& backdrop = CreateObject("Backdrop", &root.GetTransform()).AddComponent<RectTransform>();
    backdrop.Stretch();
    backdrop.GetSceneObject().AddComponent<Image>().color = {0.02f, 0.03f, 0.05f, 0.8f};

    auto& view = root.AddComponent<GameScene::GameOverMenuView>();
    view._title = &Label(root, "Title", {0.5f, 0.2f}, {900.0f, 90.0f}, 64);
    view._score = &Label(root, "Score", {0.5f, 0.35f}, {600.0f, 80.0f}, 56);
    view._distance = &Label(root, "Distance", {0.5f, 0.46f}, {600.0f, 60.0f}, 36);
    view._continue = &MakeButton(root, "Continue", "CONTINUE", 0.62f, -1.0f, {0.10f, 0.55f, 0.20f, 1.0f});
    view._claimX2 = &MakeButton(root, "ClaimX2", "+500", 0.62f, 1.0f, {0.80f, 0.55f, 0.05f, 1.0f});
    view._restart = &MakeButton(root, "Restart", "RESTART", 0.80f, -1.0f, {0.15f, 0.35f, 0.70f, 1.0f});
    view._mainMenu = &MakeButton(root, "MainMenu", "MAIN MENU", 0.80f, 1.0f, {0.35f, 0.35f, 0.40f, 1.0f});
    return &view;
}

}
