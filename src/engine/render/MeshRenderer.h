#pragma once
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/BehaviourOf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::Engine {

class Mesh;

// Draws a mesh at its object's placement. Its bounds exist headless: the local box of the mesh
// (or one set directly for an object that is drawn some other way) and the world box around it.
// The windowed renderer draws every enabled one whose object is active.
class MeshRenderer final : public BehaviourOf<MeshRenderer> {
public:
    bool castShadows = true;
    // Scenery that only the higher quality levels show: drawn while the level is at least this.
    int minimumQualityLevel = 0;

    MeshRenderer();
    MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material);
    ~MeshRenderer() override;

    // Those that are active and enabled now, in no particular order.
    static const std::vector<MeshRenderer*>& EnabledRenderers() { return enabled_; }
    // Every one that exists, active or not, in a scene or a template, in no particular order; and
    // how many have been made so far, which moves when a scene loads or an object is copied.
    static const std::vector<MeshRenderer*>& AllRenderers() { return all_; }
    static std::uint64_t MadeCount() { return made_; }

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

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(auto& field) {
        field(&Self::castShadows);
        field(&Self::minimumQualityLevel);
        field(&Self::mesh_);
        field(&Self::material_);
        field(&Self::localBounds_);
    }
    void Inspect(Readout& out) const override;

private:
    void Unlist();

    std::shared_ptr<const Mesh> mesh_;
    Material material_;
    Bounds localBounds_;
    int slot_ = -1;  // index in enabled_, -1 when not listed
    std::size_t allSlot_ = 0;  // index in all_

    static inline std::vector<MeshRenderer*> enabled_;
    static inline std::vector<MeshRenderer*> all_;
    static inline std::uint64_t made_ = 0;
};

}
