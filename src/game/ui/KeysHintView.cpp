/*
 * Hides its panel at start, or after a time limit or the first touch.
 */
#include "game/ui/KeysHintView.h"

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

namespace Korvan::GameScene {

void KeysHintView::Start() {
    if (Engine::Prefs::GetInt(KEYS_HINT_SHOWN, 0) != 0 || Engine::Input::Touched()) {
        GetSceneObject().SetActive(false);
        return;
    }
    // A start hidden by a touch alone returns before this, so the hint stays due.
    Engine::Prefs::SetInt(KEYS_HINT_SHOWN, 1);
}

void KeysHintView::Update() {
    _shownFor += Engine::Time::DeltaTime();
    if (_shownFor >= _seconds || Engine::Input::Touched()) GetSceneObject().SetActive(false);
}

}
