#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// Adds the game's console commands and `state` sections, in their fixed order.
void RegisterConsole(Engine::AutomationConsole& console);

}
