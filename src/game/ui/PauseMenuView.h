#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Button;
class SceneObject;
}

namespace Korvan::Common {
class SettingsMenu;
}

namespace Korvan::GameScene {

class GameplayMenuView;

// The pause menu: stops game time and mutes the audio while open; continue, settings, restart and
// main menu. Leaving from here pays nothing and shows no advertisement; going back to the main
// menu makes the rate prompt due.
class PauseMenuView final : public Engine::BehaviourOf<PauseMenuView> {
public:
    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_gameplayMenu);
        field(&Self::_settingsMenu);
        field(&Self::_buttonsGroup);
        field(&Self::_settingsButton);
        field(&Self::_continueButton);
        field(&Self::_restartButton);
        field(&Self::_mainMenuButton);
    }

    void Show();
    void ContinueGame();
    void SettingsShow();
    void RestartGame();
    void MainMenuShow();

    void Awake() override;
    void OnEnable() override;
    // The pause key continues, as the continue button does.
    void Update() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

    // Scene content, set by the scene's build.
    GameplayMenuView* _gameplayMenu = nullptr;
    Common::SettingsMenu* _settingsMenu = nullptr;
    Engine::SceneObject* _buttonsGroup = nullptr;
    Engine::Button* _settingsButton = nullptr;
    Engine::Button* _continueButton = nullptr;
    Engine::Button* _restartButton = nullptr;
    Engine::Button* _mainMenuButton = nullptr;

private:
    bool _pauseKey = false;  // held at the last look: the press that opened the menu does not close it
    Engine::Signal<>::Handle _continueHandle = 0;
    Engine::Signal<>::Handle _restartHandle = 0;
    Engine::Signal<>::Handle _mainMenuHandle = 0;
    Engine::Signal<>::Handle _settingsHandle = 0;
    Engine::Signal<>::Handle _settingsCloseHandle = 0;
};

}
