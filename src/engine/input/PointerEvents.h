#pragma once

namespace Korvan::Engine {

class SceneObject;

// Delivers pointer presses to the pointer handlers on one object.
class PointerEvents final {
public:
    // To every active and enabled behaviour of object that is an IPointerHandler, in order.
    // Returns how many got it; none when the object is inactive.
    static int Down(SceneObject& object);
    static int Up(SceneObject& object);
};

}
