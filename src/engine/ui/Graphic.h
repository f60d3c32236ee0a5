#pragma once
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

namespace Korvan::Engine {

// A widget that is drawn: what the painter needs besides the rectangle. A raycast target catches
// the pointer for the widget that owns it (a button's label, a panel's backdrop).
class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // linear RGBA, 0..1
    bool raycastTarget = true;

    // color with the canvas groups' alpha applied.
    glm::vec4 DrawColor() const;

    static void SharedFields(auto& field) {
        field(&Graphic::color);
        field(&Graphic::raycastTarget);
    }

protected:
    Graphic() = default;
};

}
