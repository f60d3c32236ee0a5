/*
 * A box collider sized by its full edge lengths, a 1 m cube by default.
 */
#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

class BoxCollider final : public BehaviourOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(glm::vec3 center, glm::vec3 size);

    glm::vec3 Size() const { return size_; }
    // Stores the size as given, then has an active collider's body rebuilt.
    void SetSize(glm::vec3 size);
    ColliderShape LocalShape() const override;
    static void Fields(auto& field) { field(&Self::size_); }

private:
    glm::vec3 size_{1.0f};  // m, edge lengths
};

}
