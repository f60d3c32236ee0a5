/*
 * Reads the heads-up display and its pause menu into two JSON sections, both starting from the
 * same lookup of the running scene's gameplay view. When the view a section needs is missing, that
 * section is left as the caller passed it; otherwise it is replaced by a fresh object. Within it,
 * a missing text becomes null and a missing switch false.
 */
#include "console/HudState.h"

#include "common/FPSCounter.h"
#include "console/GameSceneProbe.h"
#include "engine/app/ConsoleJson.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/player/HoldButton.h"
#include "game/ui/GameplayMenuView.h"
#include "game/ui/PauseMenuView.h"

#include <nlohmann/json.hpp>

namespace Korvan::Console {

using Json = nlohmann::ordered_json;

namespace {

// No Startup, no scene data and no view in that data all give null, so callers need just one test.
GameScene::GameplayMenuView* FindHud() {
    const GameScene::Startup* startup = GameSceneProbe::FindStartup();
    const GameScene::Data::SceneData* data = startup ? startup->GetSceneData() : nullptr;
    return data ? data->gameplayMenuView : nullptr;
}

// A part's own switch: whether it shows while its panel does. The panel's "visible" says whether it does.
bool Shown(const Engine::SceneObject* object) { return object && object->ActiveSelf(); }
bool Shown(const Engine::Behaviour* widget) { return widget && widget->GetSceneObject().ActiveSelf(); }
// Null tells a missing widget apart from one whose text is empty, which gives an empty string.
Json TextOf(const Engine::Text* text) { return text ? Json(text->GetText()) : Json(nullptr); }

}

void HudState::HudSection(Json& section) {
    const GameScene::GameplayMenuView* hud = FindHud();
    if (!hud) return;
    section = Json::object();
    section["visible"] = hud->GetSceneObject().ActiveInHierarchy();
    section["score"] = TextOf(hud->_score);
    section["distance"] = TextOf(hud->_distance);
    section["speed"] = TextOf(hud->_speed);
    section["timeLeftVisible"] = Shown(hud->_timeLeftGroup);
    section["timeLeft"] = TextOf(hud->_timeLeft);
    section["bombVisible"] = Shown(hud->_bombGroup);
    section["bomb"] = hud->_bomb ? Json(Engine::ConsoleFloat(hud->_bomb->Value())) : Json(nullptr);
    // The entity field doubles as the flag: a value other than kNoEntity reads as true.
    section["horn"] = hud->hornEntity != GameScene::GameplayMenuView::kNoEntity;
    section["nitro"] = hud->nitroEntity != GameScene::GameplayMenuView::kNoEntity;
    // The search for the counter starts at the HUD's parent, so one placed beside the HUD can be
    // found too. Without a parent there is no search and fps is null.
    const Engine::Transform* canvas = hud->GetTransform().Parent();
    const auto* counter = canvas ? canvas->GetSceneObject().GetComponentInChildren<Common::FPSCounter>() : nullptr;
    section["fps"] = counter ? Json{{"average", counter->AverageFPS()},
                                    {"lowest", counter->LowestFPS()},
                                    {"highest", counter->HighestFPS()}}
                             : Json(nullptr);
}

void HudState::PauseSection(Json& section) {
    const GameScene::GameplayMenuView* hud = FindHud();
    // The pause menu is reached through the HUD's own reference, so without a HUD there is no
    // pause section either.
    const GameScene::PauseMenuView* pause = hud ? hud->_pauseMenu : nullptr;
    if (!pause) return;
    section = Json::object();
    section["visible"] = pause->GetSceneObject().ActiveInHierarchy();
    section["buttons"] = {{"settings", Shown(pause->_settingsButton)},
                          {"continue", Shown(pause->_continueButton)},
                          {"restart", Shown(pause->_restartButton)},
                          {"mainMenu", Shown(pause->_mainMenuButton)}};
}

}
