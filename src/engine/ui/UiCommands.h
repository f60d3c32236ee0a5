#pragma once

namespace Korvan::Engine {

class AutomationConsole;

// The console's pointer commands: `click PATH`, `down PATH` and `up PATH` put a pointer on the
// centre of the widget at PATH through the event system, as a finger would; `screen W H` sets
// the headless screen size that the canvases scale to.
class UiCommands final {
public:
    static void Register(AutomationConsole& console);
};

}
