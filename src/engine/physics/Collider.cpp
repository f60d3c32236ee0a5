/*
 * Decides which physics body a collider belongs to and keeps that body in step with the collider's
 * state. With a RigidBody on its object or above, changes go to that one, which is rebuilt;
 * otherwise the collider makes and destroys a static body of its own. Gather collects the shapes
 * below a root into that root's frame. Bodies live in the current PhysicsScene, so static ones can
 * be made only while there is one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {

// Applies the object's scale to the sizes only; the callers place the centre. A sphere and a
// capsule's cross-section stay round by taking the largest factor: at scale (2, 3, -4) a capsule
// along y gets height * 3 and radius * 4. The absolute value keeps a mirrored object's sizes
// positive.
ColliderShape Scaled(ColliderShape shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: shape.halfExtents *= s; break;
        case ColliderShape::Kind::Sphere: shape.radius *= std::max({s.x, s.y, s.z}); break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            shape.height *= s[axis];
            shape.radius *= std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            break;
        }
        case ColliderShape::Kind::Plane: break;
    }
    return shape;
}

void GatherFrom(const SceneObject& object, const Transform& root, bool isRoot, const Collider* excluding,
                std::vector<ColliderShape>& shapes, std::vector<const Collider*>& included) {
    // A nested RigidBody owns everything from its object down. The root is exempt, as it may carry
    // the RigidBody being gathered for.
    if (!isRoot && object.GetComponent<RigidBody>() != nullptr) return;
    const Transform& t = object.GetTransform();
    const glm::quat toRoot = glm::conjugate(root.Rotation());
    for (const auto& behaviour : object.Behaviours()) {
        const auto* collider = dynamic_cast<const Collider*>(behaviour.get());
        if (collider == nullptr || collider == excluding || !collider->Enabled()) continue;
        ColliderShape shape = collider->LocalShape();
        const glm::vec3 worldCenter = t.TransformPoint(shape.center);
        shape = Scaled(shape, t.LossyScale());
        // Only root's position and rotation are undone, not its scale, so the result stays in
        // world metres: a centre at x = 12 under an unturned root at x = 10 lands at 2.
        shape.center = toRoot * (worldCenter - root.Position());
        shape.rotation = toRoot * t.Rotation() * shape.rotation;
        shapes.push_back(shape);
        // Pushed together with the shape, so that both lists share their indices.
        included.push_back(collider);
    }
    for (const Transform* child : t.Children()) {
        const SceneObject& next = child->GetSceneObject();
        if (next.ActiveSelf()) GatherFrom(next, root, false, excluding, shapes, included);
    }
}

}

Collider::~Collider() = default;

void Collider::Gather(const SceneObject& root, const Collider* excluding, std::vector<ColliderShape>& shapes,
                      std::vector<const Collider*>& included) {
    shapes.clear();
    included.clear();
    GatherFrom(root, root.GetTransform(), true, excluding, shapes, included);
}

RigidBody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* body = t->GetSceneObject().GetComponent<RigidBody>()) return body;
    }
    return nullptr;
}

PhysicsBody* Collider::Body() const {
    if (static_.body) return static_.body;
    RigidBody* rigidbody = AttachedRigidbody();
    // An attached RigidBody is not enough: its present body may have been made without this
    // collider.
    return rigidbody && rigidbody->Includes(*this) ? rigidbody->Body() : nullptr;
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    Changed();
}

void Collider::Changed() {
    // An inactive collider only keeps the new value; a static body made on enabling reads it then.
    if (!IsActiveAndEnabled()) return;
    if (static_.body) {
        DestroyStaticBody();
        CreateStaticBody();
    } else if (RigidBody* rigidbody = AttachedRigidbody(); rigidbody && rigidbody->Body()) {
        rigidbody->RebuildBody();
    }
}

void Collider::OnEnable() {
    RigidBody* rigidbody = AttachedRigidbody();
    if (rigidbody == nullptr) {
        CreateStaticBody();
    } else if (rigidbody->Body() && !rigidbody->Includes(*this)) {
        rigidbody->RebuildBody();
    }
}

void Collider::OnDisable() {
    if (static_.body) {
        DestroyStaticBody();
        return;
    }
    RigidBody* rigidbody = AttachedRigidbody();
    if (rigidbody && rigidbody->Body() && rigidbody->Includes(*this)) {
        rigidbody->DestroyBody();
        rigidbody->CreateBody(this);
    }
}

void Collider::CreateStaticBody() {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) {
        Log::Error("{} on {} has no physics to join: no application is running", TypeName(),
                   GetSceneObject().Path());
        return;
    }
    const Transform& t = GetTransform();
    BodySettings settings;
    settings.mass = 0.0f;
    settings.layer = GetSceneObject().Layer();
    ColliderShape shape = Scaled(LocalShape(), t.LossyScale());
    // The body gets the object's position and rotation but no scale, so the offset is scaled here,
    // sign included: 1 at scale -2 becomes -2.
    shape.center = LocalShape().center * t.LossyScale();
    settings.shapes.push_back(shape);
    static_.body = scene->World().CreateBody(settings, t.Position(), t.Rotation(), &GetSceneObject());
    static_.transform = &GetTransform();
    static_.revision = t.Revision();
    static_.followsBody = false;
    scene->Bind(static_);
}

void Collider::DestroyStaticBody() {
    if (!static_.body) return;
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        // Unbound first, so that the scene never holds a binding to a destroyed body.
        scene->Unbind(static_);
        scene->World().DestroyBody(static_.body);
    }
    // Cleared even without a scene, since a set pointer marks this collider as having its own
    // body.
    static_.body = nullptr;
}

}
