#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// `texts`: every label the player can see now (a Text on an active object, not empty), with its
// path: what a check of the translations reads.
class TextsCommand final {
public:
    static void Register(Engine::AutomationConsole& console);
};

}
