/*
 * Keeps the tree of scene objects and what follows from it: whether an object is active through
 * its ancestors, which behaviours have been woken and enabled, and which scene owns it. SetActive
 * and Reparent first recompute activeInHierarchy_ down the tree and then run RefreshTree, so hooks
 * see settled flags. RefreshBehaviour compares what a behaviour should be with what it was last
 * told and fires the hooks for the difference. Those hooks run inside the call that caused them
 * and may change the tree again.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Korvan::Engine {

SceneObject::SceneObject(std::string name, Scene& home) : name_(std::move(name)), transform_(*this), home_(&home) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    // Collected from this object up to its root and read backwards below: for C under B under A
    // the chain is C, B, A and the path A/B/C.
    for (const Transform* t = &transform_; t; t = t->Parent()) chain.push_back(&t->GetSceneObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} of {} is outside 0..31; it stays {}", layer, name_, layer_);
        return;
    }
    if (layer != layer_) ++layerChanges_;
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    UpdateActiveInHierarchy();
    // Under an inactive parent the object's own flag changes but activeInHierarchy_ stays false,
    // so there is nothing to tell the behaviours.
    if (was != activeInHierarchy_) RefreshTree();
}

Scene* SceneObject::GetScene() const { return home_->IsTemplateStore() ? nullptr : home_; }

bool SceneObject::IsTemplate() const { return home_->IsTemplateStore(); }

SceneManager* SceneObject::Manager() const { return home_->manager_; }

bool SceneObject::IsLive() const { return home_->manager_ && home_->hold_ == 0 && !destroying_; }

Behaviour& SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    behaviour->object_ = this;
    behaviours_.push_back(std::move(behaviour));
    // Refers to the behaviour itself, not to its slot in the vector, so it still holds when a hook
    // adds more behaviours and the vector grows.
    Behaviour& attached = *behaviours_.back();
    if (home_->manager_) home_->manager_->RegisterBehaviour(attached);
    RefreshBehaviour(attached);
    return attached;
}

void SceneObject::RefreshBehaviour(Behaviour& b) {
    if (b.destroyed_) return;
    if (!b.awoken_ && IsLive() && activeInHierarchy_) {
        // Set before the hook runs, so a refresh caused from inside Awake does not wake the
        // behaviour twice; onEnabled_ below follows the same rule.
        b.awoken_ = true;
        b.Run(Behaviour::Hook::Awake);
    }
    // Awake may have changed anything; look again.
    const bool objectOn = IsLive() && activeInHierarchy_;
    const bool want = objectOn && b.enabled_ && !b.destroyed_;
    if (want && !b.onEnabled_) {
        b.onEnabled_ = true;
        if (home_->manager_) home_->manager_->BehaviourSwitched(true);
        b.Run(Behaviour::Hook::OnEnable);
    } else if (!want && b.onEnabled_) {
        b.onEnabled_ = false;
        if (home_->manager_) home_->manager_->BehaviourSwitched(false);
        b.Run(Behaviour::Hook::OnDisable);
    }
    // Routines end with the object, not with the behaviour: one that is merely disabled on an
    // active, live object keeps its routines here.
    if (!objectOn) b.StopAllRoutines();
}

void SceneObject::RefreshTree() {
    // Indexes, not iterators: a hook may add behaviours or children.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) RefreshBehaviour(*behaviours_[i]);
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->GetSceneObject().RefreshTree();
    }
}

// Reads the parent's flag as already right, so it must work from the top down: with A inactive, B
// under it gets false whatever its own flag, and so does C under B.
void SceneObject::UpdateActiveInHierarchy() {
    const Transform* parent = transform_.parent_;
    activeInHierarchy_ = activeSelf_ && (!parent || parent->GetSceneObject().activeInHierarchy_);
    for (Transform* child : transform_.children_) child->GetSceneObject().UpdateActiveInHierarchy();
}

void SceneObject::Reparent(SceneObject* parent, bool worldPositionStays) {
    Transform* const newParent = parent ? &parent->transform_ : nullptr;
    if (newParent == transform_.parent_) return;
    // IsChildOf is true for the object itself as well, so neither it nor a descendant can become
    // its parent; the loop this would make has no end for code that walks up the chain.
    if (parent && parent->transform_.IsChildOf(transform_)) {
        Log::Error("cannot put {} under {}: it is inside {}", name_, parent->name_, name_);
        return;
    }
    if (parent && parent->IsTemplate() != IsTemplate()) {
        Log::Error("cannot put {} under {}: templates and scene objects do not mix", name_, parent->name_);
        return;
    }
    // Read before the unlinking, while the old parents still give the old world placement.
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();

    if (Transform* old = transform_.parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &transform_));
    } else {
        home_->RemoveRoot(*this);
    }
    transform_.parent_ = newParent;
    if (parent) {
        parent->transform_.children_.push_back(&transform_);
        if (parent->home_ != home_) MoveTreeTo(*parent->home_);
    } else {
        home_->AddRoot(*this);
    }

    if (worldPositionStays) {
        if (newParent) {
            transform_.localPosition_ = newParent->InverseTransformPoint(position);
            transform_.localRotation_ = glm::normalize(glm::inverse(newParent->Rotation()) * rotation);
            const glm::vec3 parentScale = newParent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is 0 cannot be divided and takes the world value as it is.
            transform_.localScale_ = glm::vec3(parentScale.x != 0.0f ? scale.x / parentScale.x : scale.x,
                                               parentScale.y != 0.0f ? scale.y / parentScale.y : scale.y,
                                               parentScale.z != 0.0f ? scale.z / parentScale.z : scale.z);
        } else {
            transform_.localPosition_ = position;
            transform_.localRotation_ = rotation;
            transform_.localScale_ = scale;
        }
    }
    // Needed even when the world placement stays: moving from a parent marked 9 to one marked 4
    // could otherwise make Revision() go back.
    transform_.MarkMoved();
    UpdateActiveInHierarchy();
    RefreshTree();
}

void SceneObject::MoveTreeTo(Scene& scene) {
    // Release must be called on the old home_, so home_ changes after the handover. Children are
    // handed over one by one, since a scene owns its objects singly and not as trees.
    scene.Own(home_->Release(*this));
    home_ = &scene;
    for (Transform* child : transform_.children_) child->GetSceneObject().MoveTreeTo(scene);
}

// Neither unlinks an old parent, nor changes home_, nor runs hooks, so the object must have no
// parent yet and already belong to the parent's scene.
void SceneObject::PlaceUnder(SceneObject& parent) {
    transform_.parent_ = &parent.transform_;
    parent.transform_.children_.push_back(&transform_);
    UpdateActiveInHierarchy();
    transform_.MarkMoved();
}

}
