#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Korvan::Engine {

class SceneObject;
class Transform;

// The object functions, on the running application's scenes.

// A new active object: a root of the active scene, or a child of parent (in parent's scene or template).
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
// Deep copies of original's tree: names, layers, active flags, placements and behaviours, with
// references inside the tree pointed at the copies. A template's copy is active. Awake and OnEnable
// run on the finished copy.
SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation);
// Under parent with original's local placement (nullptr: a root of the active scene).
SceneObject& Instantiate(const SceneObject& original, Transform* parent);
// At the end of the frame: OnDisable, then OnDestroy, children first.
void Destroy(SceneObject& object);
// Moves a root object's tree into the persistent scene, which no load replaces.
void DontDestroyOnLoad(SceneObject& object);
// Switches a hidden object on and off again, so that its tree's behaviours wake (Awake, OnEnable,
// OnDisable) now rather than when it first shows. An object already on is left as it is.
void Wake(SceneObject& object);

}
