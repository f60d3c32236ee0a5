#include "content/DisplayCopy.h"

#include "content/GameLayers.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvan::Content {

namespace {

constexpr glm::vec4 kFloorColor{0.32f, 0.33f, 0.36f, 1.0f};
constexpr glm::vec3 kViewFrom{0.55f, 0.35f, 1.0f};  // ahead of the car, to its right, a little above

// Switches off every behaviour of the tree but its renderers, and puts the tree on the display
// layer. Run while the tree is inactive, so that nothing it switches off ever starts.
void Still(Engine::SceneObject& object) {
    object.SetLayer(GameLayers::Display);
    for (const auto& behaviour : object.Behaviours()) {
        if (dynamic_cast<Engine::MeshRenderer*>(behaviour.get()) == nullptr) behaviour->SetEnabled(false);
    }
    for (Engine::Transform* child : object.GetTransform().Children()) Still(child->GetSceneObject());
}

void Encapsulate(const Engine::SceneObject& object, Engine::Bounds& box, bool& any) {
    if (const auto* renderer = object.GetComponent<Engine::MeshRenderer>(); renderer && renderer->GetMesh()) {
        const Engine::Bounds world = renderer->WorldBounds();
        if (any) {
            box.Encapsulate(world);
        } else {
            box = world;
        }
        any = true;
    }
    for (const Engine::Transform* child : object.GetTransform().Children()) Encapsulate(child->GetSceneObject(), box, any);
}

}

DisplayCopy::Parts DisplayCopy::Build(const Engine::SceneObject& carTemplate, const Engine::ViewportRect& viewport, glm::vec3 at) {
    GameLayers::Name();
    Parts parts;
    Engine::SceneObject& stage = Engine::CreateObject("DisplayStage");
    stage.SetActive(false);
    stage.SetLayer(GameLayers::Display);
    stage.GetTransform().SetPosition(at);
    parts.stage = &stage;

    Engine::SceneObject& car = Engine::Instantiate(carTemplate, &stage.GetTransform());
    car.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    car.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Still(car);
    parts.car = &car;

    Engine::Bounds box{at, glm::vec3(0.5f)};
    bool any = false;
    Encapsulate(car, box, any);

    // A low plinth under the wheels, a little wider and longer than the car.
    Engine::MeshBuilder plinth;
    const glm::vec3 half{box.extents.x + 0.6f, 0.1f, box.extents.z + 0.6f};
    plinth.Box({box.center.x - at.x, box.Min().y - at.y - half.y, box.center.z - at.z}, half, kFloorColor);
    Engine::SceneObject& floor = Engine::CreateObject("Floor", &stage.GetTransform());
    floor.SetLayer(GameLayers::Display);
    floor.AddComponent<Engine::MeshRenderer>(plinth.Build(), Engine::Material{});

    // The game's cameras leave the stage out before this one joins them.
    for (Engine::Camera* other : Engine::Camera::EnabledCameras()) {
        other->cullingMask.value &= ~Engine::LayerMask::Of(GameLayers::Display).value;
    }
    Engine::SceneObject& eye = Engine::CreateObject("DisplayCamera", &stage.GetTransform());
    eye.SetLayer(GameLayers::Display);
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    camera.depth = 1.0f;
    camera.viewport = viewport;
    camera.cullingMask = Engine::LayerMask::Of(GameLayers::Display);
    camera.clearDepthOnly = true;
    camera.fieldOfView = 30.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;

    // Back far enough that a sphere round the car fits the narrower of the view's two angles.
    const float aspect = std::max(viewport.width * static_cast<float>(Engine::Screen::Width()), 1.0f) /
                         std::max(viewport.height * static_cast<float>(Engine::Screen::Height()), 1.0f);
    const float halfHeight = glm::radians(camera.fieldOfView) * 0.5f;
    const float halfWidth = std::atan(std::tan(halfHeight) * aspect);
    const float radius = glm::length(box.extents);
    const float distance = radius / std::sin(std::min(halfHeight, halfWidth)) * 1.05f;
    const glm::vec3 direction = glm::normalize(kViewFrom);
    const glm::vec3 position = box.center + direction * distance;
    eye.GetTransform().SetPositionAndRotation(position, glm::quatLookAtLH(-direction, glm::vec3(0.0f, 1.0f, 0.0f)));
    parts.camera = &camera;

    stage.SetActive(true);
    return parts;
}

}
