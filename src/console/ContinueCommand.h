#pragma once

namespace Korvan::Engine {
class AutomationConsole;
}

namespace Korvan::Console {

// `continue`: at the game-over screen of an end that can be continued, grants the continue a
// watched rewarded ad would, whether or not the screen still offers one. A run continues only once
// by its rules; a long bot drive needs one after every crash.
class ContinueCommand final {
public:
    static void Register(Engine::AutomationConsole& console);
};

}
