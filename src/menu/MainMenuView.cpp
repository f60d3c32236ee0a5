#include "menu/MainMenuView.h"

#include "common/SettingsMenu.h"
#include "common/services/MobileAdsProxy.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectRemap.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "menu/CarShowroomMenuView.h"
#include "menu/GameTypeSelectMenuView.h"
#include "menu/GarageMenuView.h"

#include <stdexcept>

namespace Korvan::MenuScene {

MainMenuView::MainMenuView(const MainMenuView& other)
    : BehaviourOf(other),
      _settingsMenu(other._settingsMenu),
      _carShowroomMenu(other._carShowroomMenu),
      _garageMenu(other._garageMenu),
      _gameTypeSelectMenu(other._gameTypeSelectMenu),
      _luckyWheelMenu(other._luckyWheelMenu),
      _dailyRewardMenu(other._dailyRewardMenu),
      _rateGameMenu(other._rateGameMenu),
      _quitMenu(other._quitMenu),
      _gameButton(other._gameButton),
      _garageButton(other._garageButton),
      _showroomButton(other._showroomButton),
      _settingsButton(other._settingsButton),
      _luckyWheelButton(other._luckyWheelButton),
      _dailyRewardButton(other._dailyRewardButton),
      _quitButton(other._quitButton) {}

void MainMenuView::Awake() {
    Common::MenuViewBase* panels[] = {_settingsMenu,    _gameTypeSelectMenu, _garageMenu, _carShowroomMenu,
                                      _luckyWheelMenu, _dailyRewardMenu,    _rateGameMenu, _quitMenu};
    for (Common::MenuViewBase* panel : panels) {
        if (panel) _panelLinks.push_back({panel, panel->Close.Connect([this] { Show(); })});
    }
    const std::pair<Engine::Button*, void (MainMenuView::*)()> buttons[] = {
        {_settingsButton, &MainMenuView::SettingsShow},     {_gameButton, &MainMenuView::GameTypeSelectMenuShow},
        {_garageButton, &MainMenuView::GarageMenuShow},     {_showroomButton, &MainMenuView::ShowroomMenuShow},
        {_luckyWheelButton, &MainMenuView::LuckyWheelShow}, {_dailyRewardButton, &MainMenuView::DailyRewardShow},
        {_quitButton, &MainMenuView::QuitShow},
    };
    for (auto [button, action] : buttons) {
        if (button) _buttonLinks.push_back({button, button->onClick.Connect([this, action] { (this->*action)(); })});
    }
    // A reward panel that does not exist yet has no button either.
    if (_luckyWheelButton && !_luckyWheelMenu) _luckyWheelButton->GetSceneObject().SetActive(false);
    if (_dailyRewardButton && !_dailyRewardMenu) _dailyRewardButton->GetSceneObject().SetActive(false);

    if (_dailyRewardMenu && _dailyRewardMenu->IsDue()) DailyRewardShow();
    if (_rateGameMenu && _rateGameMenu->IsDue()) RateGameShow();
    try {
        Common::MobileAdsProxy::Instance().HideBanner();
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error("MainMenuView: {}; no banner to hide", e.what());
    }
}

void MainMenuView::OnDestroy() {
    for (const PanelLink& link : _panelLinks) link.panel->Close.Disconnect(link.handle);
    for (const ButtonLink& link : _buttonLinks) link.button->onClick.Disconnect(link.handle);
    _panelLinks.clear();
    _buttonLinks.clear();
}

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

void MainMenuView::RemapReferences(const Engine::ObjectRemap& remap) {
    remap.Remap(_settingsMenu);
    remap.Remap(_carShowroomMenu);
    remap.Remap(_garageMenu);
    remap.Remap(_gameTypeSelectMenu);
    remap.Remap(_luckyWheelMenu);
    remap.Remap(_dailyRewardMenu);
    remap.Remap(_rateGameMenu);
    remap.Remap(_quitMenu);
    remap.Remap(_gameButton);
    remap.Remap(_garageButton);
    remap.Remap(_showroomButton);
    remap.Remap(_settingsButton);
    remap.Remap(_luckyWheelButton);
    remap.Remap(_dailyRewardButton);
    remap.Remap(_quitButton);
}

void MainMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
