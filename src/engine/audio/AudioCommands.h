#pragma once

namespace Korvan::Engine {

class AutomationConsole;

// The console's `volume` state section: the main mixer's exposed "volume", in dB.
class AudioCommands final {
public:
    static void Register(AutomationConsole& console);
};

}
