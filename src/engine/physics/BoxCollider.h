#pragma once
#include "engine/physics/Collider.h"

#include <memory>

namespace Korvan::Engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(glm::vec3 center, glm::vec3 size);
    BoxCollider(const BoxCollider&) = default;

    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);
    ColliderShape LocalShape() const override;
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<BoxCollider>(*this); }
    const char* TypeName() const override { return "BoxCollider"; }

private:
    glm::vec3 size_{1.0f};  // m, edge lengths
};

}
