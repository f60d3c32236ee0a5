/*
 * Turns finished mesh builders into drawn child objects and makes wheel meshes centred on their
 * own origin, so that a wheel object can turn about its axle.
 */
#include "content/VehicleParts.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Korvan::Content {

void VehicleParts::AddRenderer(Engine::SceneObject& parent, const char* name, const Engine::MeshBuilder& mesh,
                               const Engine::Material& material) {
    // Leaving before the object is created keeps childless materials from adding empty objects to
    // the vehicle, so callers can pass every builder without testing it.
    if (mesh.Empty()) return;
    Engine::SceneObject& part = Engine::CreateObject(name, &parent.GetTransform());
    part.AddComponent<Engine::MeshRenderer>(mesh.Build(), material);
}

std::shared_ptr<const Engine::Mesh> VehicleParts::Wheel(float radius, float width, glm::vec4 rimColor, float outward,
                                                        int segments) {
    Engine::MeshBuilder wheel;
    wheel.Wheel(glm::vec3(0.0f), radius, width, kTyreColor, rimColor, outward, segments);
    return wheel.Build();
}

}
