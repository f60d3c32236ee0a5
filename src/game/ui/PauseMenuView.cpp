/*
 * Takes turns with the gameplay view: that view hides itself and calls Show, which freezes time
 * and sound, and ContinueGame undoes both and hands the screen back. Buttons reach the methods
 * through signals connected in Awake and dropped in OnDestroy, while Update lets the pause key do
 * the continue button's work. The settings menu replaces the button group until it signals Close.
 */
#include "game/ui/PauseMenuView.h"

#include "common/RateGameRequest.h"
#include "common/SceneLoader.h"
#include "common/SettingsMenu.h"
#include "common/SoundHelper.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/frame/GameActions.h"
#include "game/ui/GameplayMenuView.h"

namespace Korvan::GameScene {

void PauseMenuView::Awake() {
    if (_settingsMenu) {
        _settingsCloseHandle = _settingsMenu->Close.Connect([this] {
            if (_buttonsGroup) _buttonsGroup->SetActive(true);
        });
    }
    if (_settingsButton) _settingsHandle = _settingsButton->onClick.Connect([this] { SettingsShow(); });
    if (_continueButton) _continueHandle = _continueButton->onClick.Connect([this] { ContinueGame(); });
    if (_restartButton) _restartHandle = _restartButton->onClick.Connect([this] { RestartGame(); });
    if (_mainMenuButton) _mainMenuHandle = _mainMenuButton->onClick.Connect([this] { MainMenuShow(); });
}

void PauseMenuView::OnEnable() {
    GameActions::Get();  // makes the button read here
    _pauseKey = Engine::Input::GetButton(GameActions::kPauseButton);
}

void PauseMenuView::Update() {
    const bool pauseKey = Engine::Input::GetButton(GameActions::kPauseButton);
    // Only a change from up to down counts: a key held since OnEnable gives true && !true, and
    // must be released before its next press reads true && !false.
    const bool pressed = pauseKey && !_pauseKey;
    _pauseKey = pauseKey;
    // A continue button that is hidden or covered by another panel turns the key down too.
    if (pressed && _continueButton && GameplayMenuView::CanPress(*_continueButton)) ContinueGame();
}

// The buttons are in this panel's own tree, freed only after every OnDestroy of it has run.
void PauseMenuView::OnDestroy() {
    if (_continueButton) _continueButton->onClick.Disconnect(_continueHandle);
    if (_restartButton) _restartButton->onClick.Disconnect(_restartHandle);
    if (_mainMenuButton) _mainMenuButton->onClick.Disconnect(_mainMenuHandle);
    if (_settingsButton) _settingsButton->onClick.Disconnect(_settingsHandle);
    if (_settingsMenu) _settingsMenu->Close.Disconnect(_settingsCloseHandle);
}

void PauseMenuView::Show() {
    GetSceneObject().SetActive(true);
    Common::SoundHelper::SoundOff();
    Engine::Time::SetTimeScale(0.0f);
}

void PauseMenuView::ContinueGame() {
    Engine::Time::SetTimeScale(1.0f);
    Common::SoundHelper::SoundOn();
    // Enabling that view samples the pause key, so the press that continued does not pause again
    // at once.
    if (_gameplayMenu) _gameplayMenu->Show();
    GetSceneObject().SetActive(false);
}

void PauseMenuView::SettingsShow() {
    // Without a settings menu nothing would signal Close to bring the buttons back, so they stay
    // up.
    if (!_settingsMenu) return;
    if (_buttonsGroup) _buttonsGroup->SetActive(false);
    _settingsMenu->Show();
}

void PauseMenuView::RestartGame() { Common::SceneLoader::LoadScene(Common::SceneIndexes::Game); }

// The menu this opens may then ask for a rating.
void PauseMenuView::MainMenuShow() {
    Common::SceneLoader::LoadScene(Common::SceneIndexes::Menu);
    Common::RateGameRequest::SetRateGame();
}

void PauseMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
