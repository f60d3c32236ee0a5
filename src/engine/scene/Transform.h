#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Korvan::Engine {

class SceneObject;

// Placement of a scene object: local position, rotation and scale under its parent, and the
// world placement they give. World values are cached and recomputed only after a change above.
// Euler angles are degrees, applied roll (z) first, then pitch (x), then yaw (y).
class Transform final {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);
    // One write of both local values, so a single revision marks it.
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);
    // World scale as the product of the scales above (exact without rotated non-uniform scale).
    glm::vec3 LossyScale() const;
    glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    // A root's world pose is its local one: no matrix needs making for it. Inline, as the
    // traffic and the cars read these many times a step.
    glm::vec3 Position() const { return parent_ ? WorldPosition() : localPosition_; }
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const { return parent_ ? WorldRotation() : localRotation_; }
    void SetRotation(glm::quat rotation);
    // One write of both, so a single revision marks it.
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }  // world +z of this object
    glm::vec3 Right() const;    // world +x
    glm::vec3 Up() const;       // world +y
    const glm::mat4& LocalToWorldMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    Transform* Parent() const { return parent_; }
    // Under parent (nullptr: a root of its scene). With worldPositionStays the world placement is
    // kept and the local one recomputed; otherwise the local placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    bool IsChildOf(const Transform& ancestor) const;  // true for ancestor itself
    Transform& Root();

    SceneObject& GetSceneObject() const { return *object_; }

    // Changes whenever the world placement changes: a write here or on any ancestor, or a new
    // parent. Whoever writes a pose and reads Revision() right after knows the mark of its own write.
    // A write marks only the transform written; its descendants read the newest mark up the chain.
    // A shift of the whole world (WorldOrigin) marks nothing: the bodies move along by themselves.
    std::uint64_t Revision() const {
        std::uint64_t revision = revision_;
        for (const Transform* t = parent_; t; t = t->parent_) revision = std::max(revision, t->revision_);
        return revision;
    }

    // The newest mark given to any transform: while it stands, no world placement anywhere has
    // changed (a shift of the whole world aside).
    static std::uint64_t LastRevision() { return lastRevision_; }

    // Rotation of Euler angles (degrees) and back; each angle read back lies in [0, 360).
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat rotation);

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class WorldOrigin;
    explicit Transform(SceneObject& object) : object_(&object) {}

    void MarkMoved();
    void MarkDirty();
    void Shift(glm::vec3 offset);
    void UpdateWorld() const;
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    glm::quat ParentRotation() const;

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The mark of the last write here or of joining a parent: marks only grow, and joining takes
    // a new one, so the newest mark up the chain is the last change of the world placement.
    std::uint64_t revision_ = 0;

    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Whether world_ and worldRotation_ wait to be made again. A transform is only made clean
    // after its parent, so below a waiting one everything waits too and a write stops there.
    mutable bool worldDirty_ = true;

    static inline std::uint64_t lastRevision_ = 0;
};

}
