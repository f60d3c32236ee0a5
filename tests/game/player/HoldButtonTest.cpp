/*
 * Checks how HoldButton turns pointer and reset calls into its pressed state and its two signals.
 * Recorder listens to both and notes the state each listener sees, so a signal raised before the
 * state changes would show.
 */
#include "game/player/HoldButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvan::GameScene {
namespace {

struct Recorder {
    // The listeners keep references to the recorder and the button, so both must live as long as
    // signals can be raised.
    explicit Recorder(HoldButton& button) {
        button.StartPress.Connect([this, &button] { events.push_back(button.isPressed ? "start:held" : "start:free"); });
        button.EndPress.Connect([this, &button] { events.push_back(button.isPressed ? "end:held" : "end:free"); });
    }
    std::vector<std::string> events;
};

TEST(HoldButton, RaisesPressAndReleaseAfterSettingItsState) {
    HoldButton button;
    Recorder recorder(button);
    button.OnPointerDown();
    EXPECT_TRUE(button.isPressed);
    button.OnPointerUp();
    EXPECT_FALSE(button.isPressed);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:held", "end:free"}));
}

// The first reset raises an end and the second nothing, but OnPointerUp raises an end even on a
// free button. Listeners must therefore bear two ends for one start.
TEST(HoldButton, ResetReleasesOnlyAHeldButton) {
    HoldButton button;
    Recorder recorder(button);
    button.ResetButton();
    EXPECT_TRUE(recorder.events.empty()) << "a free button raises nothing";

    button.OnPointerDown();
    button.ResetButton();
    button.ResetButton();
    EXPECT_FALSE(button.isPressed);
    button.OnPointerUp();  // the finger that was still down comes up
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:held", "end:free", "end:free"}));
}

TEST(HoldButton, WithoutListenersNothingHappensAndACopyHasNone) {
    HoldButton button;
    button.OnPointerDown();
    button.OnPointerUp();
    Recorder recorder(button);
    button.OnPointerDown();
    // The button is held and has listeners at this point, so a copy that took over either would
    // show.
    const std::unique_ptr<Engine::Behaviour> clone = button.Clone();
    const auto& copy = static_cast<const HoldButton&>(*clone);
    EXPECT_FALSE(copy.isPressed);
    EXPECT_EQ(copy.StartPress.ListenerCount(), 0u);
    EXPECT_EQ(copy.EndPress.ListenerCount(), 0u);
}

}
}
