#pragma once
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/BehaviourOf.h"

#include <memory>

namespace Korvan::Engine {

class Mesh;

// Draws a mesh at its object's placement. Its bounds exist headless: the local box of the mesh
// (or one set directly for an object that is drawn some other way) and the world box around it.
class MeshRenderer final : public BehaviourOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material);

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    // Also takes the mesh's box as the local bounds; nullptr keeps the bounds as they are.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    const Material& GetMaterial() const { return material_; }
    void SetMaterial(const Material& material) { material_ = material; }

    // In the object's own frame.
    const Bounds& LocalBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    // The axis-aligned world box around the local box as the object is placed now.
    Bounds WorldBounds() const;

    void Inspect(Inspection& out) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    Material material_;
    Bounds localBounds_;
};

}
