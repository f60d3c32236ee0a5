#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// The console's physics pieces: the `physics` and `car` state sections, and the `car NAME` and
// `carinput` commands that put a bare car template on a flat test road and drive it.
struct PhysicsConsole {
    static void Register(Engine::AutomationConsole& console);
};

}
