#pragma once
#include "common/ButtonLinks.h"
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

#include <vector>

namespace Korvan::Common {
class SettingsMenu;
}

namespace Korvan::Engine {
class Button;
}

namespace Korvan::MenuScene {

class CarShowroomMenuView;
class GameTypeSelectMenuView;
class GarageMenuView;

// The menu scene's front panel: opens the other panels from its buttons and comes back whenever
// one of them closes. At start it opens the daily reward and the rate prompt by itself when they
// are due. The reward panels' slots stay empty (and their buttons hidden) until those panels exist.
// On a desktop, Esc (or the quit button) asks whether to leave the game.
class MainMenuView final : public Engine::BehaviourOf<MainMenuView, Common::MenuViewBase> {
public:
    Common::SettingsMenu* _settingsMenu = nullptr;
    CarShowroomMenuView* _carShowroomMenu = nullptr;
    GarageMenuView* _garageMenu = nullptr;
    GameTypeSelectMenuView* _gameTypeSelectMenu = nullptr;
    Common::MenuViewBase* _luckyWheelMenu = nullptr;
    Common::MenuViewBase* _dailyRewardMenu = nullptr;
    Common::MenuViewBase* _rateGameMenu = nullptr;
    Common::MenuViewBase* _quitMenu = nullptr;

    Engine::Button* _gameButton = nullptr;
    Engine::Button* _garageButton = nullptr;
    Engine::Button* _showroomButton = nullptr;
    Engine::Button* _settingsButton = nullptr;
    Engine::Button* _luckyWheelButton = nullptr;
    Engine::Button* _dailyRewardButton = nullptr;
    Engine::Button* _quitButton = nullptr;

    void GameTypeSelectMenuShow();
    void GarageMenuShow();
    void ShowroomMenuShow();
    void SettingsShow();
    void LuckyWheelShow();
    void DailyRewardShow();
    void RateGameShow();
    void QuitShow();

    // A copy has the panels and buttons but no listeners.
    static void Fields(auto& field) {
        field(&Self::_settingsMenu);
        field(&Self::_carShowroomMenu);
        field(&Self::_garageMenu);
        field(&Self::_gameTypeSelectMenu);
        field(&Self::_luckyWheelMenu);
        field(&Self::_dailyRewardMenu);
        field(&Self::_rateGameMenu);
        field(&Self::_quitMenu);
        field(&Self::_gameButton);
        field(&Self::_garageButton);
        field(&Self::_showroomButton);
        field(&Self::_settingsButton);
        field(&Self::_luckyWheelButton);
        field(&Self::_dailyRewardButton);
        field(&Self::_quitButton);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    void Open(Common::MenuViewBase* panel);

    struct PanelLink {
        Common::MenuViewBase* panel;
        Engine::Signal<>::Handle handle;
    };
    std::vector<PanelLink> _panelLinks;
    Common::ButtonLinks _buttonLinks;
};

}
