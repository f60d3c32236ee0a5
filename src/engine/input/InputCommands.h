#pragma once

namespace Korvan::Engine {

class AutomationConsole;

// The console's input commands: `joystick X Y`, `axis NAME V` and `hold PATH down|up`.
class InputCommands final {
public:
    static void Register(AutomationConsole& console);
};

}
