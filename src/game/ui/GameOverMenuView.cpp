/*
 * Runs the panel that closes a run, from showing the result to the player's choice of what comes
 * next. A caller passes the result to GameOverResult and UpdateTitle and then calls Show, which
 * decides the ad buttons from the stored continue flag and from whether a rewarded ad is ready.
 * The ad buttons act only in the ad's callback, through the two Delay methods, while restart and
 * main menu both leave through LeaveTo. The upgrade rows work on the car that SpawnCar put on the
 * stage, and a purchase refreshes them through UpdateCarValues.
 */
#include "game/ui/GameOverMenuView.h"

#include "common/SceneIndexes.h"
#include "common/SceneLoader.h"
#include "common/CarStage.h"
#include "common/CarUpgradeItemView.h"
#include "common/CarUpgradeRows.h"
#include "common/NoCurrencyView.h"
#include "common/SoundHelper.h"
#include "common/extensions/NumberFormat.h"
#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/components/ContinueGameComponent.h"

#include <stdexcept>

namespace Korvan::GameScene {

using Common::Extensions::NumberFormat;

namespace {

void SetVisible(Engine::Button* button, bool visible) {
    if (button) button->GetSceneObject().SetActive(visible);
}

// False for a button whose own flag is on while the panel around it is hidden; ArrangeButtons asks
// ActiveSelf instead because it runs before the panel is switched on.
bool IsVisible(const Engine::Button* button) {
    return button && button->GetSceneObject().ActiveInHierarchy();
}

void SetText(Engine::Text* text, std::string_view value) {
    if (text) text->SetText(value);
}

// Turns the exception for an unavailable proxy into nullptr, so that each caller can choose its
// own way on without ads: LeaveTo loads at once, the reward buttons do nothing.
Common::MobileAdsProxy* Ads() {
    try {
        return &Common::MobileAdsProxy::Instance();
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error("GameOverMenuView: {}; no ad is shown", e.what());
        return nullptr;
    }
}

}

void GameOverMenuView::Awake() {
    const std::pair<Engine::Button*, void (GameOverMenuView::*)()> buttons[] = {
        {_continue, &GameOverMenuView::ContinueGame},
        {_mainMenu, &GameOverMenuView::MainMenu},
        {_claimX2, &GameOverMenuView::ClaimX2},
        {_restart, &GameOverMenuView::RestartGame},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        // Plain locals: the browser build's compiler cannot capture a structured binding.
        Engine::Button* button = buttons[i].first;
        const auto action = buttons[i].second;
        if (!button) continue;
        // A missing button leaves its slot empty, which OnDestroy recognises by the null button.
        _bindings[i] = {button, button->onClick.Connect([this, action] { (this->*action)(); })};
    }
    // The index travels through the listener into Upgrade, which casts it to UpgradeType, so this
    // order must match that enum's values. OnDestroy needs the same order to pair each row with
    // its handle.
    Common::CarUpgradeItemView* rows[] = {_engine, _handling, _brake};
    for (int i = 0; i < 3; ++i) {
        if (rows[i]) _rowHandles[i] = rows[i]->UpgradeValue.Connect([this, i](std::uint32_t price) { Upgrade(i, price); });
    }
    // Must come before SpawnCar and UpdateCarValues, which both return at once without the
    // settings.
    _settings = &Common::Stores::Storage::Instance().CarSettings();
    SpawnCar();
    UpdateCarValues();
}

// Shown again (the second end of a continued run): the car is made afresh, the rows refreshed.
void GameOverMenuView::OnEnable() {
    SpawnCar();
    UpdateCarValues();
}

// The car stays where it is, but is not drawn over the run that goes on.
void GameOverMenuView::OnDisable() {
    if (_carStage) _carStage->SetVisible(false);
}

// Dereferences the settings unchecked, so it may be called only after Awake has set them; the
// callers in this file test them first.
const std::map<std::int32_t, Common::Stores::Impls::Car*>& GameOverMenuView::Cars() const { return _settings->Cars(); }

const MenuScene::CarUpgradeConfiguration* GameOverMenuView::CarUpgradeConfiguration() const {
    return _car ? _car->GetComponentInChildren<MenuScene::CarUpgradeConfiguration>(true) : nullptr;
}

void GameOverMenuView::SpawnCar() {
    if (!_settings || !_carStage) return;
    const auto found = Cars().find(_settings->CarId());
    // With an unknown car id or an entry without a car, _car keeps what it held before and the
    // stage is left alone.
    if (found == Cars().end() || !found->second->car) return;
    _car = _carStage->Present(*found->second->car);
    _carStage->SetVisible(true);
}

void GameOverMenuView::UpdateCarValues() {
    const MenuScene::CarUpgradeConfiguration* config = CarUpgradeConfiguration();
    if (!_settings || !config) return;
    const auto found = Cars().find(_settings->CarId());
    if (found == Cars().end()) return;
    Common::CarUpgradeRows::Update({_engine, _handling, _brake}, *found->second, *config);
}

void GameOverMenuView::Upgrade(int type, std::uint32_t price) {
    const MenuScene::CarUpgradeConfiguration* config = CarUpgradeConfiguration();
    if (!_settings || !config) return;
    const auto found = Cars().find(_settings->CarId());
    if (found == Cars().end()) return;
    // The rows are refreshed only when the purchase went through, since that is when the car's
    // levels and prices can have changed.
    if (Common::CarUpgradeRows::Upgrade(*found->second, *config, static_cast<Common::UpgradeType>(type), price, _noCurrencyView)) {
        UpdateCarValues();
    }
}

void GameOverMenuView::EngineOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(Common::UpgradeType::Engine), price); }
void GameOverMenuView::HandlingOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(Common::UpgradeType::Handling), price); }
void GameOverMenuView::BrakeOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(Common::UpgradeType::Brake), price); }

void GameOverMenuView::OnDestroy() {
    Common::CarUpgradeItemView* rows[] = {_engine, _handling, _brake};
    for (int i = 0; i < 3; ++i) {
        if (rows[i]) rows[i]->UpgradeValue.Disconnect(_rowHandles[i]);
    }
    for (Binding& binding : _bindings) {
        if (binding.button) binding.button->onClick.Disconnect(binding.handle);
        // Clearing the slot keeps a repeated call from disconnecting the same handle twice.
        binding = {};
    }
}

bool GameOverMenuView::IsShowing() const { return GetSceneObject().ActiveSelf(); }

void GameOverMenuView::GameOverResult(float score, float distance, bool canContinue) {
    NumberFormat::Buffer buffer;
    // Both numbers are formatted in one buffer, so the score must reach its label before the
    // distance overwrites it. A distance of 1.5 with the unit km reads 1.50km.
    SetText(_score, NumberFormat::Fixed(score, 0, buffer));
    // No blank before the unit here, unlike the heads-up display.
    SetText(_distance, NumberFormat::Fixed(distance, 2, buffer, _distanceUnit));
    _canContinue = canContinue;
}

// An empty win means a run without a winner or loser and gives the plain score title. The continue
// button is switched off here, so this has to run before Show, which may switch it on again.
void GameOverMenuView::UpdateTitle(std::optional<bool> win) {
    SetVisible(_continue, false);
    const char* key = !win.has_value() ? "YourScoreTextLoc" : (*win ? "GameWinTextLoc" : "GameOverTextLoc");
    SetText(_title, Engine::Localization::Instance().GetLocalizedString(kTable, key));
}

void GameOverMenuView::Prepare() { Engine::Wake(GetSceneObject()); }

void GameOverMenuView::Show() {
    const bool reward = RewardAvailable();
    // Continue is offered at the first showing at most: the flag is cleared below even if the
    // button stayed hidden this time, so a second end of the run leaves only the bonus in that
    // row.
    SetVisible(_continue, reward && _canContinue && _fistShow);
    SetVisible(_claimX2, reward);
    // Needs the visibility set just above, as it places only buttons whose own flag is on.
    ArrangeButtons();
    GetSceneObject().SetActive(true);
    _fistShow = false;
    Common::SoundHelper::SoundOff();
    Engine::Time::SetTimeScale(0.0f);
}

// Only switches the object off; the time scale and the sound stay as Show left them.
void GameOverMenuView::Hide() { GetSceneObject().SetActive(false); }

void GameOverMenuView::ArrangeButtons() {
    Engine::Button* const rows[2][2] = {{_continue, _claimX2}, {_restart, _mainMenu}};
    float top = _buttonsTop;
    for (Engine::Button* const* row : rows) {
        Engine::RectTransform* shown[2] = {};
        int count = 0;
        for (int i = 0; i < 2; ++i) {
            if (!row[i] || !row[i]->GetSceneObject().ActiveSelf()) continue;
            if (Engine::RectTransform* rect = row[i]->GetSceneObject().GetComponent<Engine::RectTransform>()) shown[count++] = rect;
        }
        // Leaves top unchanged, so the next row moves up into the place of an empty one.
        if (count == 0) continue;
        for (int i = 0; i < count; ++i) {
            // Centres the row around x = 0: two buttons get columns -0.5 and 0.5, which with a
            // step of 200 puts them at -100 and 100, and a single button gets column 0.
            const float column = static_cast<float>(i) - 0.5f * static_cast<float>(count - 1);
            shown[i]->anchoredPosition = {column * _columnStep, top};
        }
        top += _rowStep;
    }
}

bool GameOverMenuView::RewardAvailable() {
    const Common::MobileAdsProxy* ads = Ads();
    return ads && ads->CanShowReward();
}

void GameOverMenuView::LeaveTo(int scene) {
    const auto target = static_cast<Common::SceneIndexes>(scene);
    // Captures only the target, by value, so the load does not depend on this view when the ad
    // calls it later.
    auto load = [target] { Common::SceneLoader::LoadScene(target); };
    if (Common::MobileAdsProxy* ads = Ads()) {
        ads->ShowInterstitial(load);
    } else {
        load();
    }
}

void GameOverMenuView::MainMenu() { LeaveTo(static_cast<int>(Common::SceneIndexes::Menu)); }

// The scene parameters are never reset, so the new run has the same type and cars.
void GameOverMenuView::RestartGame() { LeaveTo(static_cast<int>(Common::SceneIndexes::Game)); }

void GameOverMenuView::ContinueGame() {
    // Counts the press itself, before it is known whether the ad will be watched to its end.
    Common::AnalyticsProxy::Instance().ContinueButton();
    if (Common::MobileAdsProxy* ads = Ads()) {
        ads->ShowReward([this](bool earned) { DelayContinueGame(earned); });
    }
}

// Without the reward the panel stays open with its buttons as they were.
void GameOverMenuView::DelayContinueGame(bool earned) {
    if (!earned) return;
    if (_world) {
        // The continue is posted as a component on a fresh entity, for the systems of that world
        // to pick up.
        _world->GetPool<Components::ContinueGameComponent>().Add(_world->NewEntity());
    } else {
        Engine::Log::Error("GameOverMenuView: no world was given; the continue cannot be posted");
    }
    Hide();
}

void GameOverMenuView::ClaimX2() {
    Common::AnalyticsProxy::Instance().Get2xButton();
    if (Common::MobileAdsProxy* ads = Ads()) {
        ads->ShowReward([this](bool earned) { DelayClaimX2(earned); });
    }
}

void GameOverMenuView::DelayClaimX2(bool earned) {
    if (!earned) return;
    Common::Stores::Storage::Instance().GameData().AddCurrency(kClaimBonus);
    SetVisible(_claimX2, false);
    // Closes the gap: a remaining continue button moves to the centre, and with none left restart
    // and main menu rise to the first row.
    ArrangeButtons();
}

void GameOverMenuView::Inspect(Engine::Readout& out) const {
    out.Add("visible", GetSceneObject().ActiveInHierarchy());
    out.Add("title", _title ? _title->GetText() : std::string());
    out.Add("score", _score ? _score->GetText() : std::string());
    out.Add("distance", _distance ? _distance->GetText() : std::string());
    out.Add("continue", IsVisible(_continue));
    out.Add("claimX2", IsVisible(_claimX2));
    out.Add("mainMenu", IsVisible(_mainMenu));
    out.Add("restart", IsVisible(_restart));
    out.Add("fistShow", _fistShow);
}

}
