/*
 * Owns the objects of one scene in a flat list and keeps unowned pointers to its roots, from which
 * the hierarchy is walked. The flat list has no lasting order: each object stores its slot, and
 * releasing one moves the last object into the gap. Roots do keep their order, because path
 * searches report matches by walking them depth first. A new object enters the flat list first,
 * then goes under its parent or among the roots.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Korvan::Engine {

namespace {
// Does object's path end with names (the last name last)?
bool PathEndsWith(const SceneObject& object, const std::vector<std::string_view>& names) {
    const Transform* t = &object.GetTransform();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!t || t->GetSceneObject().Name() != *it) return false;
        t = t->Parent();
    }
    return true;
}

void Collect(SceneObject& object, const std::vector<std::string_view>& names, std::vector<SceneObject*>& out) {
    if (PathEndsWith(object, names)) out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) Collect(child->GetSceneObject(), names, out);
}
}

Scene::Scene(int index, std::string name, SceneManager* manager)
    : index_(index), name_(std::move(name)), manager_(manager) {}

// Defined here because destroying objects_ needs the complete SceneObject, which the header only
// declares.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Find(std::string_view path) const {
    std::vector<SceneObject*> found;
    FindInto(path, found);
    return found;
}

void Scene::FindInto(std::string_view path, std::vector<SceneObject*>& out) const {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Empty names are dropped: "/Car//Wheel/" gives Car and Wheel.
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty()) return;
    for (SceneObject* root : roots_) Collect(*root, names, out);
}

SceneObject& Scene::NewObject(std::string name, SceneObject* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), *this));
    SceneObject& created = *object;
    Own(std::move(object));
    if (parent) {
        created.PlaceUnder(*parent);
    } else {
        AddRoot(created);
    }
    return created;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    const std::size_t slot = object.slot_;
    std::unique_ptr<SceneObject> released = std::move(objects_[slot]);
    // With slots 0 to 3, releasing 1 moves the object in 3 to 1. Releasing 3 skips this, as that
    // pointer is already moved out.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    return released;
}

void Scene::Own(std::unique_ptr<SceneObject> object) {
    object->slot_ = objects_.size();
    object->home_ = this;
    objects_.push_back(std::move(object));
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) {
    // From the back: the root just made (a copy about to be parented) is the usual one.
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (roots_[i] == &object) {
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

}
