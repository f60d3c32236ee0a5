/*
 * Treats the local position, rotation and scale as the source and derives the world matrix and
 * rotation from them on demand. Setters turn world input into the parent's space, write the local
 * values and call MarkMoved, which takes a new revision and flags the cached world values from
 * here down. Reading a flagged value goes through UpdateWorld, which brings the parent up to date
 * first.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Maths.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Korvan::Engine {

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and needs the added turn
    // to become 270.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    MarkMoved();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkMoved();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkMoved();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    MarkMoved();
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) scale *= t->localScale_;
    return scale;
}

glm::vec3 Transform::WorldPosition() const {
    UpdateWorld();
    return glm::vec3(world_[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    MarkMoved();
}

glm::quat Transform::WorldRotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one; for a root the parent part is the identity.
    localRotation_ = glm::normalize(glm::inverse(ParentRotation()) * rotation);
    MarkMoved();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    if (!parent_) return SetLocalPositionAndRotation(position, rotation);
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
    MarkMoved();
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

// The matrix has an inverse only while no scale from here up to the root is zero on an axis.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    object_->Reparent(parent ? parent->object_ : nullptr, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

glm::quat Transform::FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = Maths::AngleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = Maths::AngleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat roll = Maths::AngleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first, so this order is what makes roll come before pitch and
    // pitch before yaw.
    return glm::normalize(yaw * pitch * roll);
}

glm::vec3 Transform::ToEuler(glm::quat rotation) {
    // For R = Ry·Rx·Rz: R[1][2] = -sin(pitch), R[0][2]/R[2][2] give yaw, R[1][0]/R[1][1] give roll
    // (row, column); glm stores columns, so m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    // The limit lies at about 89.74 degrees of pitch. Closer to vertical the cosine of pitch nears
    // 0, and with it both arguments of each Atan2 below.
    if (std::abs(sinPitch) < 0.99999f) {
        pitch = Maths::Asin(sinPitch);
        yaw = Maths::Atan2(m[2][0], m[2][2]);
        roll = Maths::Atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; give it all to yaw.
        pitch = sinPitch > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll taken as 0, column 0 of the matrix is (cos yaw, 0, -sin yaw), hence the minus
        // sign.
        yaw = Maths::Atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    // Pitch comes out of the branches between -90 and 90 degrees, so looking up or down by -30
    // reads back as 330.
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

void Transform::MarkMoved() {
    // Taken on every write, even when the cache already waits; it is just the walk down the
    // children that can be skipped then.
    revision_ = ++lastRevision_;
    if (!worldDirty_) MarkDirty();
}

void Transform::Shift(glm::vec3 offset) {
    localPosition_ += offset;
    if (!worldDirty_) MarkDirty();
}

void Transform::MarkDirty() {
    worldDirty_ = true;
    for (Transform* child : children_) {
        if (!child->worldDirty_) child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Translation times rotation times scale: a point is scaled first, then turned, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    if (parent_) {
        // Asking the parent for its matrix updates it first, up to the nearest clean ancestor,
        // which keeps the rule that a clean transform has no waiting one above it.
        world_ = parent_->LocalToWorldMatrix() * local;
        // Rotation is carried apart from the matrix, where scale is mixed into the axes.
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

glm::quat Transform::ParentRotation() const {
    return parent_ ? parent_->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}
