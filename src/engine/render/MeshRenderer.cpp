#include "engine/render/MeshRenderer.h"

#include "engine/app/ConsoleJson.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Inspection.h"
#include "engine/scene/Transform.h"

#include <utility>

namespace Korvan::Engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material) : material_(material) {
    SetMesh(std::move(mesh));
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh) localBounds_ = mesh->LocalBounds();
    mesh_ = std::move(mesh);
}

Bounds MeshRenderer::WorldBounds() const {
    return localBounds_.Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::Inspect(Inspection& out) const {
    const Bounds world = WorldBounds();
    out.AddRaw("boundsCenter", ConsoleVec(world.center).dump());
    out.AddRaw("boundsSize", ConsoleVec(world.Size()).dump());
    out.Add("triangles", mesh_ ? static_cast<int>(mesh_->Indices().size() / 3) : 0);
}

}
