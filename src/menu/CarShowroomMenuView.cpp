/*
 * Runs the panel where cars not yet owned are browsed, bought or test driven. Opening it and both
 * arrows go through UpdateBuyText, which steps the shared CarSelectionView and then redraws price,
 * buttons and bars from the car on show. Buying changes the stored selection, ownership and
 * currency. A test drive needs a watched reward video and then loads the game scene.
 */
#include "menu/CarShowroomMenuView.h"

#include "common/NoCurrencyView.h"
#include "common/RateGameRequest.h"
#include "common/SceneLoader.h"
#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSceneParameters.h"
#include "menu/CarSelectionView.h"
#include "menu/GameTypeSelectMenuView.h"
#include "menu/GarageMenuView.h"

#include <fmt/format.h>

#include <functional>
#include <stdexcept>

namespace Korvan::MenuScene {

using Common::Stores::Storage;
using GameScene::GameSceneParameters;

namespace {

void SetVisible(Engine::Button* button, bool visible) {
    if (button) button->GetSceneObject().SetActive(visible);
}

// The value is set without notifying listeners, so a redraw is not taken for user input.
void SetBar(Engine::Slider* bar, float value) {
    if (bar) bar->SetValueWithoutNotify(value);
}

}

void CarShowroomMenuView::Awake() {
    const std::pair<Engine::Button*, std::function<void()>> buttons[] = {
        {_back, [this] { Back(); }},
        {_nextCar, [this] { UpdateBuyText(&CarSelectionView::NextCarShowroom); }},
        {_prevCar, [this] { UpdateBuyText(&CarSelectionView::PrevCarShowroom); }},
        {_buy, [this] { BuyCar(); }},
        {_testDrive, [this] { TestDrive(); }},
        {_garage, [this] { GarageMenuOpen(); }},
    };
    for (const auto& [button, action] : buttons) {
        _links.Bind(button, action);
    }
}

// The bound actions capture this, so they are removed before the view goes away.
void CarShowroomMenuView::OnDestroy() {
    _links.UnbindAll();
}

// Each opening moves on to the next car not owned.
void CarShowroomMenuView::OnEnable() { UpdateBuyText(&CarSelectionView::NextCarShowroom); }

bool CarShowroomMenuView::CanShow() const {
    for (const auto& car : Storage::Instance().CarSettings().GetCars()) {
        if (!car.unlocked) return true;
    }
    return false;
}

// The step runs first, since everything after it describes the car on show. When no unowned car is
// left, the step finds nothing and an owned car can stay on show; it gets the garage button in
// place of the buy button.
void CarShowroomMenuView::UpdateBuyText(void (CarSelectionView::*action)()) {
    if (!_carSelectionView) return;
    (_carSelectionView->*action)();
    const auto& car = _carSelectionView->SelectedCar();
    SetVisible(_garage, car.unlocked);
    SetVisible(_buy, !car.unlocked);
    if (_buyLabel) {
        const std::string& text = Engine::Localization::Instance().GetLocalizedString(kTable, "BuyCarText");
        _buyLabel->SetText(fmt::format("{} {}", text, car.price));
    }
    if (const CarUpgradeConfiguration* config = _carSelectionView->UpgradeConfiguration()) {
        // Bars take fractions of a maximum: speed has its own, handling and braking share
        // MaxUpgrade, so a handling of half MaxUpgrade gives 0.5.
        constexpr float speedScale = CarUpgradeConfiguration::MaxSpeed;
        constexpr float scale = CarUpgradeConfiguration::MaxUpgrade;
        SetBar(_engineCurrent, config->speed / speedScale);
        SetBar(_engineMax, config->maxUpgradeSpeed / speedScale);
        SetBar(_handlingCurrent, config->handling / scale);
        SetBar(_handlingMax, config->maxUpgradeHandling / scale);
        SetBar(_brakeCurrent, config->braking / scale);
        SetBar(_brakeMax, config->maxUpgradeBrake / scale);
    }
}

void CarShowroomMenuView::BuyCar() {
    if (!_carSelectionView) return;
    auto& gameData = Storage::Instance().GameData();
    auto& carSettings = Storage::Instance().CarSettings();
    const std::uint32_t price = _carSelectionView->SelectedCar().price;
    // An exact match is enough: with 800 in hand a price of 800 leaves 0, while a price of 801
    // changes nothing. The check also keeps the subtraction below from going past zero.
    if (gameData.Currency() < price) {
        if (_noCurrencyView) _noCurrencyView->Show();
        return;
    }
    // Comes first because the next line finds the bought car through the stored CarId.
    _carSelectionView->SelectCar();
    carSettings.Cars().at(carSettings.CarId())->unlocked = true;
    gameData.SetCurrency(gameData.Currency() - price);
    carSettings.Save();
    // Switched directly, because UpdateBuyText would also step to another car.
    SetVisible(_garage, true);
    SetVisible(_buy, false);
}

void CarShowroomMenuView::Back() {
    // Drops the browsed car for the stored one, which after a purchase is the car just bought.
    if (_carSelectionView) _carSelectionView->RespawnSelectedCar();
    Hide();
    Common::RateGameRequest::SetRateGame();
}

// Straight on to the garage: no Close, so the main menu stays hidden.
void CarShowroomMenuView::GarageMenuOpen() {
    GetSceneObject().SetActive(false);
    if (_garageMenuView) _garageMenuView->Show();
}

void CarShowroomMenuView::TestDrive() {
    // Reported before the video check, so requests without an available video count too.
    Common::AnalyticsProxy::Instance().TestDrive();
    Common::MobileAdsProxy* ads = Common::MobileAdsProxy::Exists() ? &Common::MobileAdsProxy::Instance() : nullptr;
    if (!ads || !ads->CanShowReward()) {
        Engine::Log::Info("Cannot show reward video");
        return;
    }
    ads->ShowReward([this](bool watched) { CheckIfWatchedVideo(watched); });
}

void CarShowroomMenuView::CheckIfWatchedVideo(bool watched) {
    if (watched) InitTestDriveScene();
}

void CarShowroomMenuView::InitTestDriveScene() {
    if (!_carSelectionView) return;
    GameSceneParameters::gameType = GameScene::Data::GameType::Multiplayer;
    // Takes the car on show, not the stored selection, so an unowned car can be driven without
    // SelectCar. The parameters are static and are filled in before the scene loads.
    GameSceneParameters::carSelectedId = _carSelectionView->CurrentSelectedCarId();
    GameSceneParameters::secondCarSelectedId = GameTypeSelectMenuView::RivalOf(GameSceneParameters::carSelectedId);
    Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
}

void CarShowroomMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
