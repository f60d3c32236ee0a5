/*
 * Builds the show copy beneath an inactive root, disables everything on it but the mesh renderers,
 * and only then activates the root.
 */
#include "common/DisplayCar.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Korvan::Common {

namespace {

// Run while the tree is inactive, so that nothing switched off here ever wakes.
void Still(Engine::SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
        if (dynamic_cast<Engine::MeshRenderer*>(behaviour.get()) == nullptr) behaviour->SetEnabled(false);
    }
    for (Engine::Transform* child : object.GetTransform().Children()) Still(child->GetSceneObject());
}

}

Engine::SceneObject& DisplayCar::Spawn(const Engine::SceneObject& carTemplate, glm::vec3 position, glm::quat rotation,
                                       Engine::Transform* parent) {
    Engine::SceneObject& root = Engine::CreateObject("DisplayCar", parent);
    // Must come before Instantiate, so that the copy is inactive from its creation until Still has
    // run.
    root.SetActive(false);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    Engine::SceneObject& car = Engine::Instantiate(carTemplate, &root.GetTransform());
    // The root carries the placement, so the template's own offset and rotation are cleared; the
    // quaternion is the identity, w first.
    car.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    car.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Still(car);
    root.SetActive(true);
    return root;
}

}
