#pragma once
#include "engine/vehicle/CarTuning.h"

namespace Korvan::Engine {

class CarController;
class SceneObject;

// Makes `root` a whole drivable car from a tuning: a RigidBody with the tuning's mass and centre of
// mass, a box collider for the body, a CarController, and children "Body" (what is seen of the
// car) and "WheelFL", "WheelFR", "WheelRL", "WheelRR" (turned and spun by the controller).
// Usually run on a template; every copy is then a car.
class CarBuilder final {
public:
    static CarController& Build(SceneObject& root, const CarTuning& tuning, int layer);
};

}
