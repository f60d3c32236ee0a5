/*
 * Feeds made-up keys, controller readings, pointer events and window sizes to the input layer and
 * checks what the game would see. The DeviceInput tests make a fresh device, drive it through its
 * setters, then read its axes, its actions or its pointer list; BeginFrame marks the step from one
 * frame to the next. Actions are registered in DeviceActions, apart from the device, so a
 * DeviceInput made later answers an action registered earlier. Window size parsing is tested last
 * and needs no device.
 */
#include "engine/app/DeviceInput.h"

#include "engine/app/DeviceActions.h"
#include "engine/app/SdlKeys.h"
#include "engine/app/WindowOptions.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <vector>

namespace Korvan::Engine {
namespace {

TEST(DeviceInput, KeysAndStickMakeTheTwoAxes) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        float stickX, stickY;
        float horizontal, vertical;
    };
    // The half way case fixes the size of the dead zone: with a linear rescale 0.575 gives 0.5
    // only for a zone of 0.15, as (0.575 - 0.15) / (1 - 0.15) = 0.5. In the last case the stick's
    // 0.4 comes to about 0.29, and the key's -1 wins outright; the two are not added up to -0.71.
    const Case cases[] = {
        {"at rest", {}, 0.0f, 0.0f, 0.0f, 0.0f},
        {"arrows", {Key::Right, Key::Up}, 0.0f, 0.0f, 1.0f, 1.0f},
        {"wasd", {Key::A, Key::S}, 0.0f, 0.0f, -1.0f, -1.0f},
        {"opposite keys cancel", {Key::Left, Key::D}, 0.0f, 0.0f, 0.0f, 0.0f},
        {"stick inside the dead zone", {}, 0.1f, -0.14f, 0.0f, 0.0f},
        // Beyond the dead zone the stick is rescaled; the controller's y grows downward.
        {"stick half way", {}, 0.575f, -1.0f, 0.5f, 1.0f},
        {"a full key beats a light stick", {Key::Left}, 0.4f, 0.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceInput input;
        for (Key key : c.keys) input.SetKey(key, true);
        input.SetPadAxis(PadAxis::LeftX, c.stickX);
        input.SetPadAxis(PadAxis::LeftY, c.stickY);
        EXPECT_NEAR(input.Horizontal(), c.horizontal, 1e-5f);
        EXPECT_NEAR(input.Vertical(), c.vertical, 1e-5f);
    }
}

TEST(DeviceInput, ARegisteredActionIsHeldFromAnyOfItsInputsAndPressedOncePerPress) {
    // One source is enough to hold the action. An axis threshold carries its direction in its
    // sign: TriggerRight holds from 0.5 upward, LeftY from -0.6 downward, which is the stick
    // pushed up.
    const DeviceAction boost = DeviceActions::Register(
        "TestBoost", {{Key::Space, Key::W}, {PadButton::X}, {{PadAxis::TriggerRight, 0.5f}, {PadAxis::LeftY, -0.6f}}});
    EXPECT_GE(boost, DeviceAction::FirstRegistered);
    EXPECT_EQ(DeviceActions::Get(boost)->name, "TestBoost");

    DeviceInput input;
    input.SetKey(Key::Space, true);
    EXPECT_TRUE(input.Held(boost));
    EXPECT_TRUE(input.Pressed(boost));
    input.SetPadAxis(PadAxis::TriggerRight, 0.9f);  // a second source while the first is held: no new press
    // A press lasts until the next BeginFrame, while Held goes on for as long as a source is down.
    input.BeginFrame();
    EXPECT_TRUE(input.Held(boost));
    EXPECT_FALSE(input.Pressed(boost));
    // The trigger still reads 0.9, above its 0.5, so Held has to look at the remaining sources and
    // not end with the key that began the press.
    input.SetKey(Key::Space, false);
    EXPECT_TRUE(input.Held(boost)) << "the trigger still holds it";
    input.ReleasePad();
    EXPECT_FALSE(input.Held(boost)) << "a controller that goes away lets go";

    struct Case {
        const char* name;
        PadAxis axis;
        float value;
        bool held;
    };
    const Case axes[] = {
        {"trigger below its threshold", PadAxis::TriggerRight, 0.49f, false},
        {"trigger at its threshold", PadAxis::TriggerRight, 0.5f, true},
        {"stick pushed up past a negative threshold", PadAxis::LeftY, -0.7f, true},
        {"stick pushed down", PadAxis::LeftY, 0.7f, false},
        {"a broken reading", PadAxis::TriggerRight, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : axes) {
        SCOPED_TRACE(c.name);
        // A device of its own for each case, so a reading from the case before can't hold the
        // action. NaN is worth a case because every ordering comparison with it is false: a check
        // written as "not below 0.5" would take it for held.
        DeviceInput pad;
        pad.SetPadAxis(c.axis, c.value);
        EXPECT_EQ(pad.Held(boost), c.held);
    }

    // The same name again is the same action, on its new inputs.
    EXPECT_EQ(DeviceActions::Register("TestBoost", {{Key::H}, {}, {}}), boost);
    // Registering again replaces the inputs and does not add to them: Space no longer holds the
    // action, H does, and the value kept in boost stays good.
    DeviceInput rebound;
    rebound.SetKey(Key::Space, true);
    EXPECT_FALSE(rebound.Held(boost));
    rebound.SetKey(Key::H, true);
    EXPECT_TRUE(rebound.Held(boost));
    EXPECT_FALSE(rebound.Held(static_cast<DeviceAction>(DeviceActions::kMaxActions - 1))) << "never registered";
    // Get answers a value that names no action with null, so a caller holding a doubtful value has
    // to check before reading the name.
    EXPECT_EQ(DeviceActions::Get(static_cast<DeviceAction>(200)), nullptr);
}

TEST(DeviceInput, TheEnginesOwnActionsAnswerTheirKeysAndButtons) {
    struct Case {
        Key key;
        DeviceAction action;
    };
    for (const Case c : {Case{Key::Enter, DeviceAction::Submit}, Case{Key::Escape, DeviceAction::Cancel},
                         Case{Key::Left, DeviceAction::MoveLeft}, Case{Key::Down, DeviceAction::MoveDown},
                         Case{Key::F11, DeviceAction::Fullscreen}, Case{Key::F12, DeviceAction::Screenshot}}) {
        // One device per pair, so an action is answered by its own key and not by one left down
        // from the pair before.
        DeviceInput keys;
        keys.SetKey(c.key, true);
        EXPECT_TRUE(keys.Pressed(c.action)) << static_cast<int>(c.key);
    }
    DeviceInput pad;
    pad.SetPadButton(PadButton::A, true);
    pad.SetPadButton(PadButton::B, true);
    pad.SetPadAxis(PadAxis::LeftX, 0.8f);
    EXPECT_TRUE(pad.Held(DeviceAction::Submit));
    EXPECT_TRUE(pad.Held(DeviceAction::Cancel));
    EXPECT_TRUE(pad.Held(DeviceAction::MoveRight));
    EXPECT_FALSE(pad.Held(DeviceAction::MoveLeft));
    // NaN takes the place of the 0.8 set above. Keeping the last good reading would fail here, as
    // the stick would go on steering right.
    pad.SetPadAxis(PadAxis::LeftX, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(pad.Horizontal(), 0.0f) << "a broken reading counts as rest";
    EXPECT_FALSE(pad.Held(DeviceAction::MoveRight));
}

// A key that went down before anything listened (a script's first line, a window opened over a held
// key) is held, so what follows a held key works; it presses nothing, so no panel acts on it.
TEST(DeviceInput, KeysDownBeforeTheirActionOrTheWindowAreHeldButNotPressed) {
    DeviceInput input;
    input.SetKey(Key::P, true);
    const DeviceAction late = DeviceActions::Register("TestLate", {{Key::P}, {}, {}});
    // The key's down came before the action existed, so Held has to come from the state of the key
    // and not from an event the action would have had to witness.
    input.BeginFrame();
    EXPECT_TRUE(input.Held(late)) << "registered while its key was down";
    EXPECT_FALSE(input.Pressed(late));
    input.SetKey(Key::P, false);
    input.SetKey(Key::P, true);
    EXPECT_TRUE(input.Pressed(late)) << "a new press is a press";

    // Laid out like SDL's keyboard state: one byte per scancode, 1 for down. The length goes along
    // with the pointer, as the array carries none itself.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> state{};
    state[SDL_SCANCODE_UP] = 1;
    state[SDL_SCANCODE_RETURN] = 1;
    state[SDL_SCANCODE_Q] = 1;  // not a key of the game's
    DeviceInput window;
    SdlKeys::TakeHeld(state.data(), static_cast<int>(state.size()), window);
    EXPECT_EQ(window.Vertical(), 1.0f);
    EXPECT_TRUE(window.Held(DeviceAction::Submit));
    EXPECT_FALSE(window.Pressed(DeviceAction::Submit)) << "Enter still down from the terminal must not press a button";
    // A down for a key that is already down is no new press; it takes a release in between, as
    // with P above.
    window.SetKey(Key::Enter, true);
    EXPECT_FALSE(window.Pressed(DeviceAction::Submit)) << "SDL's late report of the same key is no press either";
    // A null state of length 0 has to be accepted without being read.
    SdlKeys::TakeHeld(nullptr, 0, window);
    window.SetKey(Key::Up, false);
    EXPECT_EQ(window.Vertical(), 0.0f) << "and its release lets go";
}

// A phone's touch screen is known as the window opens; a recording must carry it for its replay.
TEST(DeviceInput, ATouchScreenIsToldToARecordingAndReplaysFromIt) {
    // Declared ahead of device and so destroyed after it, which keeps the pointer given to SetSink
    // good for the device's whole life.
    struct Sink final : IDeviceEventSink {
        std::vector<DeviceEvent> seen;
        void DeviceChanged(const DeviceEvent& event) override { seen.push_back(event); }
    } sink;
    DeviceInput device;
    device.SetSink(&sink);
    EXPECT_FALSE(device.TouchScreen());
    device.SetTouchScreen();
    EXPECT_TRUE(device.TouchScreen());
    // An ASSERT, because front() on an empty vector below would be undefined behaviour.
    ASSERT_EQ(sink.seen.size(), 1u);
    DeviceInput replayed;
    replayed.Apply(sink.seen.front());
    EXPECT_TRUE(replayed.TouchScreen());
    device.SetSink(nullptr);
}

TEST(DeviceInput, PointersKeepDownsAndUpsPairedAndFoldMoves) {
    DeviceInput input;
    using P = PointerInput::Phase;
    input.AddPointer({0, P::Move, {5, 5}});     // the mouse hovers
    input.AddPointer({2, P::Move, {1, 1}});     // a finger that is not down does not move
    input.AddPointer({1, P::Up, {1, 1}});       // nor lift
    input.AddPointer({1, P::Down, {10, 10}});
    input.AddPointer({1, P::Down, {11, 11}});   // a second down of the same finger means nothing
    input.AddPointer({1, P::Move, {12, 12}});
    input.AddPointer({3, P::Down, {50, 50}});   // a second finger at once
    input.AddPointer({1, P::Move, {14, 14}});
    input.AddPointer({1, P::Move, {20, 20}});
    // Left are the hover of 0, the down of 1, its move to (12, 12), the down of 3 and the move of
    // 1 to (20, 20), which swallowed (14, 14). Folding across the down of 3 would change the order
    // in which the game sees things happen.
    ASSERT_EQ(input.PointerInputs().size(), 5u);
    EXPECT_EQ(input.PointerInputs()[0].phase, P::Move);
    EXPECT_EQ(input.PointerInputs()[1].id, 1);
    EXPECT_EQ(input.PointerInputs()[2].position, glm::vec2(12, 12)) << "a move before another pointer's down keeps its place";
    EXPECT_EQ(input.PointerInputs()[3].id, 3);
    EXPECT_EQ(input.PointerInputs()[4].position, glm::vec2(20, 20)) << "moves in a row fold into the last";
    EXPECT_EQ(input.PointersDown(), 2);
    EXPECT_EQ(input.MousePosition(), glm::vec2(5, 5));

    // BeginFrame empties the list but leaves the fingers down, so ReleaseAll has two ups to add,
    // for 1 and 3. The mouse only hovered and gets none.
    input.BeginFrame();
    input.ReleaseAll();  // focus lost
    ASSERT_EQ(input.PointerInputs().size(), 2u);
    EXPECT_EQ(input.PointerInputs()[0].phase, P::Up);
    EXPECT_EQ(input.PointerInputs()[0].position, glm::vec2(20, 20)) << "released where it was, not clicked elsewhere";
    EXPECT_EQ(input.PointersDown(), 0);
    // Ids count from 0, so kMaxPointers itself is the first one out of range.
    input.AddPointer({DeviceInput::kMaxPointers, P::Down, {}});
    EXPECT_EQ(input.PointerInputs().size(), 2u) << "ids beyond the event system's are refused";
}

TEST(WindowOptions, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // 64 is the least width taken and 63 is refused. The x may be a capital, but both numbers must
    // be there, whole and without a sign.
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"640X480", true, 640, 480}, {"64x64", true, 64, 64},
        {"63x720", false, 0, 0},       {"1280", false, 0, 0},      {"x720", false, 0, 0},
        {"1280x", false, 0, 0},        {"12a0x720", false, 0, 0},  {"-640x480", false, 0, 0},
        {"99999x720", false, 0, 0},    {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 0, so a refused text that leaves half a result behind is caught: "1280x"
        // must not put 1280 into w.
        int w = 0, h = 0;
        EXPECT_EQ(WindowOptions::ParseSize(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
}

}
}
