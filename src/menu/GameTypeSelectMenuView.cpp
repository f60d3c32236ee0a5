/*
 * Turns a choice of game type into a run. The buttons are bound once at wake-up, and the best
 * scores are read again each time the panel is enabled. Two page objects take turns being active:
 * ShowGameTypes moves to the second, and CloseMenu goes back to the first before hiding. StartGame
 * hands the choice over through the static fields of GameSceneParameters and then asks for the
 * game scene, so those fields have to be filled first.
 */
#include "menu/GameTypeSelectMenuView.h"

#include "common/SceneLoader.h"
#include "common/services/AnalyticsProxy.h"
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSceneParameters.h"

#include <functional>
#include <string>

namespace Korvan::MenuScene {

using GameScene::GameSceneParameters;

void GameTypeSelectMenuView::Awake() {
    const std::pair<Engine::Button*, std::function<void()>> buttons[] = {
        {_closeModeSelect, [this] { CloseMenu(); }},
        {_closeGameType, [this] { CloseMenu(); }},
        {_oneWay, [this] { StartGame(GameType::OneWay); }},
        {_twoWay, [this] { StartGame(GameType::TwoWay); }},
        {_timeAttack, [this] { StartGame(GameType::TimeAttack); }},
        {_bombAttack, [this] { StartGame(GameType::BombAttack); }},
        {_multiplayer, [this] { StartGame(GameType::Multiplayer); }},
        {_single, [this] { ShowGameTypes(); }},
    };
    for (const auto& [button, action] : buttons) {
        _links.Bind(button, action);
    }
}

// The bound actions capture this, so they must not outlive the panel.
void GameTypeSelectMenuView::OnDestroy() {
    _links.UnbindAll();
}

void GameTypeSelectMenuView::OnEnable() {
    // Score entries of other types leave label null and are skipped. A game type without an entry
    // keeps the text its label already had.
    for (const auto& entry : Common::Stores::Storage::Instance().GameData().HighScore()) {
        Engine::Text* label = nullptr;
        switch (entry.type) {
            case GameType::OneWay: label = _oneWayBestScore; break;
            case GameType::TwoWay: label = _twoWayBestScore; break;
            case GameType::TimeAttack: label = _timeAttackBestScore; break;
            case GameType::BombAttack: label = _bombAttackBestScore; break;
            default: break;
        }
        if (label) label->SetText(std::to_string(entry.score));
    }
}

void GameTypeSelectMenuView::ShowGameTypes() {
    if (_modeSelect) _modeSelect->SetActive(false);
    if (_gameType) _gameType->SetActive(true);
}

// The pages are switched back before hiding, which is why the next opening starts at the mode
// choice. Both close buttons come here, so the reset also runs when the first page is already
// showing.
void GameTypeSelectMenuView::CloseMenu() {
    if (_modeSelect) _modeSelect->SetActive(true);
    if (_gameType) _gameType->SetActive(false);
    Hide();
}

void GameTypeSelectMenuView::StartGame(GameType type) {
    Common::AnalyticsProxy& analytics = Common::AnalyticsProxy::Instance();
    switch (type) {
        case GameType::OneWay: analytics.OneWayMode(); break;
        case GameType::TwoWay: analytics.TwoWayMode(); break;
        case GameType::TimeAttack: analytics.TimeAttackMode(); break;
        case GameType::BombAttack: analytics.BombAttackMode(); break;
        case GameType::Multiplayer: analytics.MultiPlayerMode(); break;
    }
    // These statics carry the run's settings across the scene change. The rival is worked out from
    // the car id stored just before it, so keep that order.
    GameSceneParameters::gameType = type;
    GameSceneParameters::carSelectedId = Common::Stores::Storage::Instance().CarSettings().CarId();
    GameSceneParameters::secondCarSelectedId = RivalOf(GameSceneParameters::carSelectedId);
    Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
}

int GameTypeSelectMenuView::RivalOf(int carId) {
    const auto& settings = Common::Stores::Storage::Instance().CarSettings();
    const int p = settings.CarIdToIndex(carId);
    // The index stays a signed int until it is known to be usable: index 0 gives -1 and takes the
    // fallback, where an unsigned value would wrap round to a huge one. Index 3 gives the id of
    // the car at index 2. The fallback 1 is a car id, not an index.
    return p - 1 >= 0 ? settings.GetCars()[static_cast<std::size_t>(p - 1)].id : 1;
}

void GameTypeSelectMenuView::Inspect(Engine::Readout& out) const {
    out.Add("visible", GetSceneObject().ActiveInHierarchy());
    // Without a second page object the panel reports modeSelect.
    out.Add("page", _gameType && _gameType->ActiveSelf() ? "gameType" : "modeSelect");
}

}
