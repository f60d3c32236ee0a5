#include "game/ui/PauseMenuView.h"

#include "common/SceneLoader.h"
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
    const bool pressed = pauseKey && !_pauseKey;
    _pauseKey = pauseKey;
    if (pressed && _continueButton && GameplayMenuView::CanPress(*_continueButton)) ContinueGame();
}

// The buttons are in this panel's own tree, freed only after every OnDestroy of it has run.
void PauseMenuView::OnDestroy() {
    if (_continueButton) _continueButton->onClick.Disconnect(_continueHandle);
    if (_restartButton) _restartButton->onClick.Disconnect(_restartHandle);
    if (_mainMenuButton) _mainMenuButton->onClick.Disconnect(_mainMenuHandle);
}

void PauseMenuView::Show() {
    GetSceneObject().SetActive(true);
    Common::SoundHelper::SoundOff();
    Engine::Time::SetTimeScale(0.0f);
}

void PauseMenuView::ContinueGame() {
    Engine::Time::SetTimeScale(1.0f);
    Common::SoundHelper::SoundOn();
    if (_gameplayMenu) _gameplayMenu->Show();
    GetSceneObject().SetActive(false);
}

void PauseMenuView::RestartGame() { Common::SceneLoader::LoadScene(Common::SceneIndexes::Game); }

// The request to rate the game joins here once the rewards exist.
void PauseMenuView::MainMenuShow() { Common::SceneLoader::LoadScene(Common::SceneIndexes::Menu); }

void PauseMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
