/*
 * Keeps template trees as the roots of one Scene built without a manager, made at first use and
 * shared by the whole process. Clear destroys that scene, and the next call starts an empty one.
 */
#include "engine/scene/Templates.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace Korvan::Engine {

namespace {
std::unique_ptr<Scene>& StoreSlot() {
    static std::unique_ptr<Scene> store;
    return store;
}
}

Scene& Templates::Store() {
    auto& store = StoreSlot();
    if (!store) store.reset(new Scene(-1, "Templates", nullptr));
    return *store;
}

SceneObject& Templates::Create(std::string name) {
    SceneObject& root = Store().NewObject(std::move(name), nullptr);
    // Written directly instead of through SetActive, so the derived flag has to be set together
    // with its source.
    root.activeSelf_ = false;
    root.activeInHierarchy_ = false;
    return root;
}

SceneObject* Templates::Find(std::string_view name) {
    for (SceneObject* root : Store().RootObjects()) {
        if (root->Name() == name) return root;
    }
    return nullptr;
}

void Templates::Clear() { StoreSlot().reset(); }

std::size_t Templates::Count() { return Store().RootObjects().size(); }

const std::vector<SceneObject*>& Templates::Roots() { return Store().RootObjects(); }

}
