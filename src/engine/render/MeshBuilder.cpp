#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

namespace Korvan::Engine {

MeshBuilder& MeshBuilder::AddBox(glm::vec3 halfExtents, glm::vec3 center, glm::quat rotation) {
    const auto box = Mesh::Box(halfExtents);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (std::size_t i = 0; i < box->Positions().size(); ++i) {
        positions_.push_back(center + rotation * box->Positions()[i]);
        normals_.push_back(rotation * box->Normals()[i]);
    }
    for (std::uint32_t index : box->Indices()) indices_.push_back(base + index);
    return *this;
}

std::shared_ptr<const Mesh> MeshBuilder::Build() const {
    return std::make_shared<const Mesh>(positions_, normals_, indices_);
}

}
