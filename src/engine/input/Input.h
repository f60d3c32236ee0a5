#pragma once
#include <array>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The named input axes the game reads every frame, each in -1..1, and the buttons the game names,
// held or not. A back end feeds them (the windowed one from keys and the game controller, the headless one
// from the automation console) through SetAxis and SetButton; game code only reads them.
class Input final {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";  // steering: -1 left .. 1 right
    static constexpr std::string_view kVertical = "Vertical";      // drive: 1 forward .. -1 back
    static constexpr int kMaxButtons = 16;

    // The axis value; 0, with an error line, for a name that is not an axis.
    static float GetAxis(std::string_view name);
    // Clamps to -1..1; a value that is not a number counts as 0, with a warning line. False, with
    // an error line, for a name that is not an axis.
    static bool SetAxis(std::string_view name, float value);
    static bool IsAxis(std::string_view name);
    // Makes a button of that name, up, if there is none (the game names its buttons at start-up);
    // false, with an error line, past kMaxButtons.
    static bool AddButton(std::string_view name);
    // Whether the button is held; false, with an error line, for a name that is not a button.
    static bool GetButton(std::string_view name);
    // False, with an error line, for a name that is not a button.
    static bool SetButton(std::string_view name, bool held);
    // A finger has touched the screen since the application started (the mouse does not count):
    // controls made for fingers show from then on. The input feed notes each finger's first down.
    static bool Touched() { return touched_; }
    static void NoteTouch() { touched_ = true; }
    // Every axis back to 0, every button up and no touch seen (a new application, a test); the buttons stay.
    static void Reset();

private:
    struct Axis {
        std::string_view name;
        float value;
    };
    struct Button {
        std::string name;
        bool held;
    };
    static Axis* Find(std::string_view name);
    static Button* FindButton(std::string_view name);

    static inline std::array<Axis, 2> axes_{{{kHorizontal, 0.0f}, {kVertical, 0.0f}}};
    static inline std::array<Button, kMaxButtons> buttons_{};
    static inline int buttonCount_ = 0;
    static inline bool touched_ = false;
};

}
