#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// `hash`: the run's state hash and its parts, so that two runs can be compared at any frame.
class HashCommand final {
public:
    static void Register(Engine::AutomationConsole& console);
};

}
