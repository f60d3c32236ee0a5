#pragma once

namespace Korvan::Engine {

class AutomationConsole;

// The console's calendar: `clock` prints today, `clock set YYYY-MM-DD` and `clock advance DAYS`
// move it (and print it).
class ClockCommands final {
public:
    static void Register(AutomationConsole& console);
};

}
