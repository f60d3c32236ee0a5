/*
 * Looks up the stick once at start, then copies its deflection into the player's pool entry each
 * frame.
 */
#include "game/player/JoystickView.h"

#include "engine/core/Log.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"

namespace Korvan::GameScene {

void JoystickView::Start() {
    _joystick = GetSceneObject().GetComponent<Engine::OnScreenJoystick>();
    if (!_joystick) {
        Engine::Log::Error("JoystickView on '{}': no OnScreenJoystick on the object; the stick gives no input",
                           GetSceneObject().Path());
    }
}

void JoystickView::Update() {
    // Has comes before Get because the player spawn sets playerEntity to -1 when there is no car.
    if (!_joystick || !joystickPool || !joystickPool->Has(playerEntity)) return;
    joystickPool->Get(playerEntity).input = _joystick->Deflection();
}

void JoystickView::Inspect(Engine::Readout& out) const {
    out.Add("wired", joystickPool != nullptr);
}

}
