/*
 * Records originals and copies by address; dynamic_cast to a void pointer gives a behaviour's
 * most-derived address, the key that Map expects.
 */
#include "engine/scene/ObjectRemap.h"

#include "engine/scene/SceneObject.h"

namespace Korvan::Engine {

void ObjectRemap::AddObject(const SceneObject& original, SceneObject& copy) {
    objects_[&original] = &copy;
    transforms_[&original.GetTransform()] = &copy.GetTransform();
}

void ObjectRemap::AddBehaviour(const Behaviour& original, Behaviour& copy) {
    behaviours_[dynamic_cast<const void*>(&original)] = dynamic_cast<void*>(&copy);
}

}
