#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::Engine {

class Mesh;

// Gathers several shapes into one mesh, so that parts sharing a material cost one renderer.
class MeshBuilder final {
public:
    // A box of the given half-size at center, turned by rotation about its centre.
    MeshBuilder& AddBox(glm::vec3 halfExtents, glm::vec3 center,
                        glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Everything added so far (and a Mesh with no triangles when nothing was).
    std::shared_ptr<const Mesh> Build() const;
    bool Empty() const { return positions_.empty(); }

private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<std::uint32_t> indices_;
};

}
