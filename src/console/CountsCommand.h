#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// `counts`: how many of each live thing the game holds now (scene objects, behaviours, routines,
// physics bodies, the game scene's entities), so a long run can show that none of them grows.
class CountsCommand final {
public:
    static void Register(Engine::AutomationConsole& console);
};

}
