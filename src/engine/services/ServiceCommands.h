#pragma once

namespace Korvan::Engine {

class AutomationConsole;

// The console's service commands: `ads fill on|off`, `ads reward earn|skip`, `ads duration S` and
// `analytics`, `links` (the links opened so far), and the `ads` state section.
class ServiceCommands final {
public:
    static void Register(AutomationConsole& console);
};

}
