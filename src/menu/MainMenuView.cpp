/*
 * Acts as the hub of the menu scene. Awake listens to the Close signal of each panel that is
 * present, so that closing one shows this menu again, and ties each button to a method that goes
 * through Open, which hides this menu and shows the panel. The links are made before any panel
 * that is due gets opened, and OnDestroy takes them all down.
 */
#include "menu/MainMenuView.h"

#include "common/SettingsMenu.h"
#include "common/services/MobileAdsProxy.h"
#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "menu/CarShowroomMenuView.h"
#include "menu/GameTypeSelectMenuView.h"
#include "menu/GarageMenuView.h"

#include <stdexcept>

namespace Korvan::MenuScene {

void MainMenuView::Awake() {
    Common::MenuViewBase* panels[] = {_settingsMenu,    _gameTypeSelectMenu, _garageMenu, _carShowroomMenu,
                                      _luckyWheelMenu, _dailyRewardMenu,    _rateGameMenu, _quitMenu};
    for (Common::MenuViewBase* panel : panels) {
        // The panel is stored beside its handle because a handle can only be given back to the
        // signal it came from. Empty slots are never stored, so OnDestroy needs no null check.
        if (panel) _panelLinks.push_back({panel, panel->Close.Connect([this] { Show(); })});
    }
    const std::pair<Engine::Button*, void (MainMenuView::*)()> buttons[] = {
        {_settingsButton, &MainMenuView::SettingsShow},     {_gameButton, &MainMenuView::GameTypeSelectMenuShow},
        {_garageButton, &MainMenuView::GarageMenuShow},     {_showroomButton, &MainMenuView::ShowroomMenuShow},
        {_luckyWheelButton, &MainMenuView::LuckyWheelShow}, {_dailyRewardButton, &MainMenuView::DailyRewardShow},
        {_quitButton, &MainMenuView::QuitShow},
    };
    // Not a structured binding: the browser build's compiler cannot capture one.
    for (const auto& entry : buttons) {
        // Copied into locals so that the listener holds its own action; the array and the loop's
        // reference are gone once Awake returns, long before a click.
        Engine::Button* button = entry.first;
        const auto action = entry.second;
        _buttonLinks.Bind(button, [this, action] { (this->*action)(); });
    }
    // A reward panel that does not exist yet has no button either.
    if (_luckyWheelButton && !_luckyWheelMenu) _luckyWheelButton->GetSceneObject().SetActive(false);
    if (_dailyRewardButton && !_dailyRewardMenu) _dailyRewardButton->GetSceneObject().SetActive(false);

    // This has to follow the Close links above: a panel opened here could otherwise close without
    // bringing the main menu back.
    if (_dailyRewardMenu && _dailyRewardMenu->IsDue()) DailyRewardShow();
    if (_rateGameMenu && _rateGameMenu->IsDue()) RateGameShow();
    // A banner that cannot be hidden must not stop the menu from starting, so this one exception
    // type is logged and dropped. Other exceptions still pass through.
    try {
        Common::MobileAdsProxy::Instance().HideBanner();
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error("MainMenuView: {}; no banner to hide", e.what());
    }
}

void MainMenuView::OnDestroy() {
    // Disconnecting needs the stored handles, so the list is cleared only afterwards.
    for (const PanelLink& link : _panelLinks) link.panel->Close.Disconnect(link.handle);
    _buttonLinks.UnbindAll();
    _panelLinks.clear();
}

// The null check comes before Hide: an empty slot leaves the main menu up instead of hiding it
// with nothing to take its place.
void MainMenuView::Open(Common::MenuViewBase* panel) {
    if (!panel) return;
    Hide();
    panel->Show();
}

void MainMenuView::GameTypeSelectMenuShow() { Open(_gameTypeSelectMenu); }
void MainMenuView::GarageMenuShow() { Open(_garageMenu); }
void MainMenuView::SettingsShow() { Open(_settingsMenu); }
void MainMenuView::LuckyWheelShow() { Open(_luckyWheelMenu); }
void MainMenuView::DailyRewardShow() { Open(_dailyRewardMenu); }
void MainMenuView::RateGameShow() { Open(_rateGameMenu); }
void MainMenuView::QuitShow() { Open(_quitMenu); }

// With every car owned there is nothing to show: the main menu stays.
void MainMenuView::ShowroomMenuShow() {
    if (_carShowroomMenu && _carShowroomMenu->CanShow()) Open(_carShowroomMenu);
}

void MainMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
