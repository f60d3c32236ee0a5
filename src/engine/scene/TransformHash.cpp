/*
 * Walks the active scene and then the persistent one, feeding names, counts and local placements
 * into a single StateHash. Objects go in parent first, with siblings in their stored order.
 */
#include "engine/scene/TransformHash.h"

#include "engine/core/StateHash.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Korvan::Engine {

namespace {

// Layer, static flag and behaviours are not fed in, so changing them leaves the digest alone.
void AddTree(const SceneObject& object, StateHash& hash) {
    const Transform& transform = object.GetTransform();
    hash.Add(object.Name());
    hash.Add(object.ActiveSelf());
    hash.Add(transform.LocalPosition());
    hash.Add(transform.LocalRotation());
    hash.Add(transform.LocalScale());
    // The count tells B under A from B beside A, which visit the same objects in the same order.
    hash.Add(static_cast<std::uint64_t>(transform.Children().size()));
    for (const Transform* child : transform.Children()) AddTree(child->GetSceneObject(), hash);
}

void AddScene(const Scene& scene, StateHash& hash) {
    hash.Add(scene.Name());
    hash.Add(static_cast<std::uint64_t>(scene.RootObjects().size()));
    for (const SceneObject* root : scene.RootObjects()) AddTree(*root, hash);
}

}

std::uint64_t TransformHash::Of(SceneManager& scenes) {
    StateHash hash;
    AddScene(scenes.ActiveScene(), hash);
    AddScene(scenes.PersistentScene(), hash);
    return hash.Value();
}

}
