#pragma once
#include "engine/ui/PointerEvent.h"

namespace Korvan::Engine {

// A behaviour that follows the pointer that went down on its object: called at the down and at
// every move of that pointer until it comes up.
class IPointerDragHandler {
public:
    virtual void OnPointerDrag(const PointerEvent& event) = 0;

protected:
    ~IPointerDragHandler() = default;
};

}
