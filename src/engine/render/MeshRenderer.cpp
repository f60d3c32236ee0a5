/*
 * Keeps two static lists of renderer pointers, one of every renderer that exists and one of the
 * enabled ones, and ties a mesh to its local and world bounds. Each renderer remembers its own
 * index in both lists, so leaving either is a swap with the last entry. Whoever moves an entry
 * must also update the moved renderer's index.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/app/ConsoleJson.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace Korvan::Engine {

MeshRenderer::MeshRenderer() : allSlot_(all_.size()) {
    all_.push_back(this);
    ++made_;
}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material) : MeshRenderer() {
    material_ = material;
    SetMesh(std::move(mesh));
}

// Unlist runs first so that enabled_ keeps no dangling pointer. When this renderer is itself the
// last entry, the swap writes it onto itself and the pop removes it.
MeshRenderer::~MeshRenderer() {
    Unlist();
    MeshRenderer* last = all_.back();
    all_[allSlot_] = last;
    last->allSlot_ = allSlot_;
    all_.pop_back();
}

void MeshRenderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(enabled_.size());
    enabled_.push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(); }

void MeshRenderer::Unlist() {
    if (slot_ < 0) return;
    // Swap with the last one so that leaving the list costs the same however long it is.
    MeshRenderer* last = enabled_.back();
    enabled_[static_cast<std::size_t>(slot_)] = last;
    last->slot_ = slot_;
    enabled_.pop_back();
    slot_ = -1;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh) localBounds_ = mesh->LocalBounds();
    mesh_ = std::move(mesh);
}

Bounds MeshRenderer::WorldBounds() const {
    return localBounds_.Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::Inspect(Readout& out) const {
    const Bounds world = WorldBounds();
    out.AddRaw("boundsCenter", ConsoleVec(world.center).dump());
    out.AddRaw("boundsSize", ConsoleVec(world.Size()).dump());
    out.Add("triangles", mesh_ ? static_cast<int>(mesh_->Indices().size() / 3) : 0);
}

}
