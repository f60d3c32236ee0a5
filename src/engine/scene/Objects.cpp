/*
 * Forwards the object functions to the one SceneManager instance; Wake instead works on the object
 * itself, through two changes of its active flag.
 */
#include "engine/scene/Objects.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <utility>

namespace Korvan::Engine {

SceneObject& CreateObject(std::string name, Transform* parent) {
    return SceneManager::Instance().CreateObject(std::move(name), parent);
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation) {
    return SceneManager::Instance().Instantiate(original, position, rotation);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    return SceneManager::Instance().Instantiate(original, parent);
}

void Destroy(SceneObject& object) { SceneManager::Instance().Destroy(object); }

void DontDestroyOnLoad(SceneObject& object) { SceneManager::Instance().DontDestroyOnLoad(object); }

void Wake(SceneObject& object) {
    // Without this check an object already on would end up switched off by the last line.
    if (object.ActiveSelf()) return;
    object.SetActive(true);
    object.SetActive(false);
}

}
