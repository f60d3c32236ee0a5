#include "engine/physics/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyBinding.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"

#include <algorithm>
#include <exception>

namespace Korvan::Engine {

namespace {

// To the enabled behaviours of `object`, by index: a behaviour may add others while it is called.
void Deliver(SceneObject& object, const Collision& collision) {
    const auto& behaviours = object.Behaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour& behaviour = *behaviours[i];
        if (!behaviour.IsActiveAndEnabled()) continue;
        try {
            behaviour.OnCollisionEnter(collision);
        } catch (const std::exception& e) {
            Log::Error("{} on {}: OnCollisionEnter failed: {}", behaviour.TypeName(), object.Path(), e.what());
        }
    }
}

}

PhysicsScene::PhysicsScene() {
    bindings_.reserve(256);
    live_.push_back(this);
    shifted_ = WorldOrigin::Shifted().Connect([this](glm::vec3 offset) { Shift(offset); });
}

PhysicsScene::~PhysicsScene() {
    WorldOrigin::Shifted().Disconnect(shifted_);
    std::erase(live_, this);
}

// The objects have moved by the same offset without a new revision, so that no body is teleported
// to its object's float position; one moved by code before the shift still is.
void PhysicsScene::Shift(glm::vec3 offset) { world_.Shift(glm::dvec3(offset)); }

void PhysicsScene::Bind(BodyBinding& binding) {
    if (binding.index < bindings_.size() && bindings_[binding.index] == &binding) return;
    binding.index = bindings_.size();
    bindings_.push_back(&binding);
    layersUnseen_ = true;
}

void PhysicsScene::Unbind(BodyBinding& binding) {
    const std::size_t index = binding.index;
    if (index >= bindings_.size() || bindings_[index] != &binding) return;
    bindings_[index] = bindings_.back();
    bindings_[index]->index = index;
    bindings_.pop_back();
    binding.index = static_cast<std::size_t>(-1);
}

void PhysicsScene::FixedStep(float) {
    // Layers change seldom: they are compared only after some object's layer changed or a body came.
    const bool layersMoved = SceneObject::LayerChanges() != seenLayerChanges_ || layersUnseen_;
    seenLayerChanges_ = SceneObject::LayerChanges();
    layersUnseen_ = false;
    for (BodyBinding* binding : bindings_) {
        Transform& transform = *binding->transform;
        if (layersMoved) {
            const int layer = transform.GetSceneObject().Layer();
            if (binding->body->Layer() != layer) binding->body->SetLayer(layer);
        }
        if (transform.Revision() == binding->revision) continue;
        binding->body->SetPose(transform.Position(), transform.Rotation());
        binding->revision = transform.Revision();
    }
    world_.Step();
    for (BodyBinding* binding : bindings_) {
        if (!binding->followsBody) continue;
        // A sleeping body has not moved; its object is where it was put.
        if (binding->transform->Revision() == binding->revision && !binding->body->IsAwake()) continue;
        binding->transform->SetPositionAndRotation(binding->body->Position(), binding->body->Rotation());
        binding->revision = binding->transform->Revision();
    }
}

void PhysicsScene::DeliverContacts() {
    // By index and re-checked: a callback may destroy bodies, whose events are then cleared.
    const std::vector<ContactEvent>& events = world_.ContactBegins();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].Alive()) continue;
        SceneObject* a = events[i].a->Owner();
        SceneObject* b = events[i].b->Owner();
        if (a == nullptr || b == nullptr) continue;
        ++delivered_;
        Deliver(*a, Collision{b, b->Layer(), events[i].point, events[i].relativeSpeed});
        if (!events[i].Alive()) continue;
        Deliver(*b, Collision{a, a->Layer(), events[i].point, events[i].relativeSpeed});
    }
}

}
