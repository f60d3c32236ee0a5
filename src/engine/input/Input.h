#pragma once
#include <array>
#include <string_view>

namespace Korvan::Engine {

// The named input axes the game reads every frame, each in -1..1. A back end feeds them (the
// windowed one from keys and the game controller's left stick, the headless one from the
// automation console) through SetAxis; game code only reads them.
class Input final {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";  // steering: -1 left .. 1 right
    static constexpr std::string_view kVertical = "Vertical";      // drive: 1 forward .. -1 back

    // The axis value; 0, with an error line, for a name that is not an axis.
    static float GetAxis(std::string_view name);
    // Clamps to -1..1; a value that is not a number counts as 0, with a warning line. False, with
    // an error line, for a name that is not an axis.
    static bool SetAxis(std::string_view name, float value);
    static bool IsAxis(std::string_view name);
    // Every axis back to 0 (a new application, a test).
    static void Reset();

private:
    struct Axis {
        std::string_view name;
        float value;
    };
    static Axis* Find(std::string_view name);

    static inline std::array<Axis, 2> axes_{{{kHorizontal, 0.0f}, {kVertical, 0.0f}}};
};

}
