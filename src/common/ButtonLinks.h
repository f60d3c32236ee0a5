#pragma once
#include "engine/core/Signal.h"

#include <functional>
#include <vector>

namespace Korvan::Engine {
class Button;
}

namespace Korvan::Common {

// The click listeners a panel binds to its buttons when it is created, so that it can remove them
// all when it is destroyed.
class ButtonLinks final {
public:
    // Nothing for a button the scene did not give.
    void Bind(Engine::Button* button, std::function<void()> action);
    void UnbindAll();

private:
    struct Link {
        Engine::Button* button;
        Engine::Signal<>::Handle handle;
    };
    std::vector<Link> _links;
};

}
