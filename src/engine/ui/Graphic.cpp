/*
 * Fades a graphic by the canvas groups on and above its object, working on a copy so the stored
 * colour keeps its own alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 drawn = color;
    drawn.a *= Widgets::GroupAlpha(GetSceneObject());
    return drawn;
}

}
