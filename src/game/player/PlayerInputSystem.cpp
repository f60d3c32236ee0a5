/*
 * Rebuilds the player's input on each run from the joystick, the input axes and the two marker
 * components; PlayerHornSystem and PlayerMoveSystem read the result.
 */
#include "game/player/PlayerInputSystem.h"

#include "engine/input/Input.h"
#include "game/frame/Components.h"

namespace Korvan::GameScene::Systems {

void PlayerInputSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    // A marker on any entity counts, not just one on the player.
    const bool horn = !world.Filter<HornComponent>().IsEmpty();
    const bool nitro = !world.Filter<NitroComponent>().IsEmpty();
    auto& inputs = world.GetPool<PlayerInputComponent>();
    auto& joysticks = world.GetPool<JoystickComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    for (int entity : world.Filter<PlayerInputComponent, JoystickComponent>()) {
        PlayerInputComponent& input = inputs.Get(entity);
        input.move = joysticks.Get(entity).input;
        input.horn = horn;
        input.nitro = nitro;
        // Comparing squares avoids a root: 1e-10 corresponds to a deflection of 0.00001.
        if (input.move.x * input.move.x + input.move.y * input.move.y < kRestSquared) {
            input.move = {Engine::Input::GetAxis(Engine::Input::kHorizontal),
                          Engine::Input::GetAxis(Engine::Input::kVertical)};
        }
        // Done last, so it also clears what the axes supplied.
        if (gameOvers.Has(entity)) {
            input.move = {0.0f, 0.0f};
            input.horn = false;
            input.nitro = false;
        }
    }
}

}
