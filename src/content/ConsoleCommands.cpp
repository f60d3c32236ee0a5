#include "content/ConsoleCommands.h"

#include "engine/app/AutomationConsole.h"

namespace Korvan::Content {

void RegisterConsole(Engine::AutomationConsole& console) {
    // Sections print in the order added here; each layer adds its own below.
    (void)console;
}

}
