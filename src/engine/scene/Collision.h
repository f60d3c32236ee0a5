#pragma once

namespace Korvan::Engine {

class SceneObject;

// What a behaviour learns when its body starts touching another one.
struct Collision {
    SceneObject* other;
    int otherLayer;
};

}
