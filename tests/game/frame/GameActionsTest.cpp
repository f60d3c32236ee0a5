/*
 * Checks the path from a device to the game: a pressed key or pad button counts as a registered
 * device action, and passing the devices through InputFeed holds the matching named button in
 * Engine::Input. Each table row is tried on the keyboard, and on the pad too where it names a pad
 * button. Engine::Input is static state that outlives a case, so it is reset before each press and
 * again at the end.
 */
#include "game/frame/GameActions.h"

#include "engine/app/DeviceActions.h"
#include "engine/app/DeviceInput.h"
#include "engine/app/InputFeed.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Korvan::GameScene {
namespace {

using Engine::DeviceAction;
using Engine::DeviceInput;
using Engine::Key;
using Engine::PadAxis;
using Engine::PadButton;

TEST(GameActions, TheGamesKeysAndButtonsHoldItsActionsAndTheirInputButtons) {
    const GameActions& actions = GameActions::Get();
    EXPECT_EQ(&GameActions::Get(), &actions) << "registered once";
    struct Case {
        const char* name;
        Key key;
        PadButton button;
        DeviceAction action;
        std::string_view inputButton;  // empty: the action holds none
    };
    const Case cases[] = {
        {"nitro", Key::Space, PadButton::A, actions.nitro, GameActions::kNitroButton},
        {"horn", Key::H, PadButton::B, actions.horn, GameActions::kHornButton},
        {"pause", Key::P, PadButton::Start, actions.pause, GameActions::kPauseButton},
        {"pause on escape", Key::Escape, PadButton::Count, actions.pause, GameActions::kPauseButton},
        {"frame counter", Key::F3, PadButton::Count, actions.frameCounter, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.action, DeviceAction::FirstRegistered);
        for (int source = 0; source < 2; ++source) {
            if (source == 1 && c.button == PadButton::Count) continue;
            // Drops the button held by the press before; otherwise it could still read as down and
            // fail this case.
            Engine::Input::Reset();
            DeviceInput devices;
            Engine::InputFeed feed;
            if (source == 0) devices.SetKey(c.key, true);
            else devices.SetPadButton(c.button, true);
            EXPECT_TRUE(devices.Pressed(c.action));
            feed.Feed(devices);
            // All three names are asked, so a press that also holds another action's button fails.
            for (const auto button : {GameActions::kNitroButton, GameActions::kHornButton, GameActions::kPauseButton}) {
                EXPECT_EQ(Engine::Input::GetButton(button), button == c.inputButton) << button;
            }
        }
    }
    DeviceInput triggers;
    triggers.SetPadAxis(PadAxis::TriggerLeft, 0.6f);
    EXPECT_TRUE(triggers.Held(actions.nitro)) << "either trigger drives nitro";
    Engine::Input::Reset();
}

}
}
