#include "engine/scene/WorldOrigin.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Korvan::Engine {

namespace {
Signal<glm::vec3> shifted;
glm::dvec3 offset_{0.0};
int loadCount_ = -1;  // the scene load the offset belongs to
}

void WorldOrigin::Shift(glm::vec3 offset) {
    SceneManager& scenes = SceneManager::Instance();
    if (loadCount_ != scenes.LoadCount()) {
        offset_ = glm::dvec3(0.0);
        loadCount_ = scenes.LoadCount();
    }
    offset_ += glm::dvec3(offset);
    // The objects kept across loads are services and panels, not placed in the world.
    for (SceneObject* root : scenes.ActiveScene().RootObjects()) root->GetTransform().Shift(offset);
    shifted.Emit(offset);
}

glm::dvec3 WorldOrigin::Offset() {
    return loadCount_ == SceneManager::Instance().LoadCount() ? offset_ : glm::dvec3(0.0);
}

Signal<glm::vec3>& WorldOrigin::Shifted() { return shifted; }

}
