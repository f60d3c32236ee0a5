#pragma once
#include "engine/ui/PointerEvent.h"

namespace Korvan::Engine {

// A behaviour that takes the pointer. The EventSystem sends down to the topmost one under the
// pointer, drag and up to the one that took the down, and click when the up lands on it again.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
};

}
