#pragma once

namespace Korvan::Engine {

// A behaviour that answers a click: a pointer that went down on its object and came up on it again.
class IPointerClickHandler {
public:
    virtual void OnPointerClick() = 0;

protected:
    ~IPointerClickHandler() = default;
};

}
