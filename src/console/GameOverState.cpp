/*
 * Fills one JSON section from the live game-over view, which is reached from the probe's Startup
 * through its scene data. A break anywhere in that chain makes the whole section null, while a
 * missing widget only affects its own entry: false for a button, an empty string for a text.
 */
#include "console/GameOverState.h"

#include "console/GameSceneProbe.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/ui/GameOverMenuView.h"

#include <nlohmann/json.hpp>

namespace Korvan::Console {

namespace {
// Asks for the state in the hierarchy, so a button that is switched on inside a hidden panel still
// counts as not visible.
bool Visible(const Engine::Button* button) { return button && button->GetSceneObject().ActiveInHierarchy(); }
std::string TextOf(const Engine::Text* text) { return text ? text->GetText() : std::string(); }
}

void GameOverState::Section(nlohmann::ordered_json& section) {
    GameScene::Startup* startup = GameSceneProbe::FindStartup();
    const GameScene::Data::SceneData* data = startup ? startup->GetSceneData() : nullptr;
    const GameScene::GameOverMenuView* view = data ? data->gameOverMenuView : nullptr;
    if (!view) {
        section = nullptr;
        return;
    }
    section["visible"] = view->IsShowing();
    section["title"] = TextOf(view->_title);
    section["score"] = TextOf(view->_score);
    section["distance"] = TextOf(view->_distance);
    section["buttons"] = {{"continue", Visible(view->_continue)},
                          {"claimX2", Visible(view->_claimX2)},
                          {"restart", Visible(view->_restart)},
                          {"mainMenu", Visible(view->_mainMenu)}};
}

}
