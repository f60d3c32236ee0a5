/*
 * Puts together a car on an object: physics components, then the controller, then a body child and
 * four wheel children, whose transforms go to the controller at the end. Components already on the
 * root are kept with the settings they have, while the children are made on every call, so a root
 * is built once.
 */
#include "engine/vehicle/CarBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/Vehicle.h"

namespace Korvan::Engine {

CarController& CarBuilder::Build(SceneObject& root, const CarTuning& tuning, int layer) {
    root.SetLayer(layer);
    const BodySettings chassis = Vehicle::ChassisSettings(tuning, layer);
    if (root.GetComponent<RigidBody>() == nullptr) root.AddComponent<RigidBody>(chassis);
    if (root.GetComponent<BoxCollider>() == nullptr) {
        // The tuning holds half extents and the collider is given the full size: 1.8 x 1.4 x 4.2 m
        // by default.
        root.AddComponent<BoxCollider>(tuning.bodyCenter, tuning.bodyHalfExtents * 2.0f);
    }
    auto* controller = root.GetComponent<CarController>();
    if (controller == nullptr) controller = &root.AddComponent<CarController>(tuning);

    Transform& t = root.GetTransform();
    SceneObject& body = CreateObject("Body", &t);
    body.GetTransform().SetLocalPosition(tuning.bodyCenter);
    const char* names[Vehicle::kWheels] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Transform* wheels[Vehicle::kWheels] = {};
    const float halfTrack = tuning.wheelTrack * 0.5f;
    for (int i = 0; i < Vehicle::kWheels; ++i) {
        SceneObject& wheel = CreateObject(names[i], &t);
        wheel.SetLayer(layer);
        // Even indices are left and the first two are front, matching the names: WheelRL (i = 2)
        // lands at x -0.8, z -1.35 by default.
        const float x = (i % 2 == 0) ? -halfTrack : halfTrack;
        const float z = i < 2 ? tuning.frontAxle : tuning.rearAxle;
        wheel.GetTransform().SetLocalPosition({x, tuning.wheelRadius, z});
        wheels[i] = &wheel.GetTransform();
    }
    body.SetLayer(layer);
    controller->SetWheelObjects(wheels[0], wheels[1], wheels[2], wheels[3]);
    return *controller;
}

}
