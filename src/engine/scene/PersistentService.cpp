/*
 * Settles which behaviour holds a service's slot and keeps its object across loads; a later
 * claimant loses its object and the slot stays as it was.
 */
#include "engine/scene/PersistentService.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"

#include <utility>

namespace Korvan::Engine {

bool ServiceSlot::Take(Behaviour& behaviour, Behaviour*& slot) {
    if (slot && slot != &behaviour) {
        Log::Warn("a second {} on {} removes itself", behaviour.TypeName(), behaviour.GetSceneObject().Name());
        Destroy(behaviour.GetSceneObject());
        return false;
    }
    slot = &behaviour;
    DontDestroyOnLoad(behaviour.GetSceneObject());
    return true;
}

void ServiceSlot::Release(const Behaviour& behaviour, Behaviour*& slot) {
    // A rejected duplicate is released too when it is destroyed; the comparison keeps it from
    // emptying the holder's slot.
    if (slot == &behaviour) slot = nullptr;
}

SceneObject& ServiceSlot::NewObject(std::string name) {
    SceneObject& object = CreateObject(std::move(name));
    DontDestroyOnLoad(object);
    return object;
}

}
