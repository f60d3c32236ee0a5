/*
 * Describes the menu scene as JSON by finding its canvas by name, then looking below it for the
 * panels, the currency and the garage. The car stage is found by name in the scene, and the focus
 * comes from the navigator. Unless there is exactly one canvas the section is left untouched; past
 * that point a missing part only turns its own entry into null.
 */
#include "console/MenuState.h"

#include "common/CarUpgradeItemView.h"
#include "common/MenuViewBase.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionView.h"
#include "menu/CurrencyView.h"
#include "menu/GarageMenuView.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Korvan::Console {

using Json = nlohmann::ordered_json;

namespace {

// Walks from the object up to its root, putting each parent's name in front: Play under Panel
// under MenuCanvas gives MenuCanvas/Panel/Play.
std::string PathOf(const Engine::SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        path = up->GetSceneObject().Name() + "/" + path;
    }
    return path;
}

// A missing row gives null, but a row that lacks its texts still gives an object, with empty
// strings in their place. Of the level texts just the first is read.
Json Row(const Common::CarUpgradeItemView* row) {
    if (!row) return nullptr;
    const Engine::Text* level = row->_currentLevel.empty() ? nullptr : row->_currentLevel.front();
    return {{"level", level ? level->GetText() : std::string()},
            {"price", row->_price ? row->_price->GetText() : std::string()},
            {"upgradable", row->_upgrade && row->_upgrade->GetSceneObject().ActiveSelf()}};
}

}

void MenuState::Section(Json& section) {
    Engine::SceneManager& scenes = Engine::SceneManager::Instance();
    const auto canvases = scenes.FindObjects("MenuCanvas");
    if (canvases.size() != 1) return;
    const Engine::SceneObject& canvas = *canvases.front();
    section = Json::object();
    Json panels = Json::array();
    for (const Engine::Transform* child : canvas.GetTransform().Children()) {
        const Engine::SceneObject& object = child->GetSceneObject();
        // Looks at direct children of the canvas alone, and at their own switch, whether or not
        // the canvas itself is active.
        if (object.ActiveSelf() && object.GetComponent<Common::MenuViewBase>()) panels.push_back(object.Name());
    }
    section["panels"] = std::move(panels);
    const auto stages = scenes.FindObjects("CarSelectionView");
    // With two stages of that name the choice would be ambiguous, so car is null unless there is
    // exactly one.
    auto* stage = stages.size() == 1 ? stages.front()->GetComponent<MenuScene::CarSelectionView>() : nullptr;
    section["car"] = stage ? Json{{"id", stage->CurrentSelectedCarId()}, {"index", stage->CurrentSelectedCarIndex()}} : Json(nullptr);
    const auto* currency = canvas.GetComponentInChildren<MenuScene::CurrencyView>(true);
    section["currency"] = currency && currency->_value ? Json(currency->_value->GetText()) : Json(nullptr);
    const auto* garage = canvas.GetComponentInChildren<MenuScene::GarageMenuView>(true);
    section["garage"] = garage ? Json{{"engine", Row(garage->_engine)}, {"handling", Row(garage->_handling)}, {"brake", Row(garage->_brake)}}
                               : Json(nullptr);
    const Engine::SceneObject* focused = Engine::FocusNavigator::Focused();
    section["focus"] = focused ? Json(PathOf(*focused)) : Json(nullptr);
}

}
