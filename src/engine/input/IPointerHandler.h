#pragma once

namespace Korvan::Engine {

// A behaviour that answers a pointer (finger, mouse button) pressed down on its object and
// released again. The UI's event system delivers these; headless, the console's `hold` does.
class IPointerHandler {
public:
    virtual void OnPointerDown() = 0;
    virtual void OnPointerUp() = 0;

protected:
    ~IPointerHandler() = default;
};

}
