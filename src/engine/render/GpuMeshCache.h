#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Korvan::Engine {

class Mesh;

// A mesh as the GPU holds it: vertex array, vertex and index buffers.
struct GpuMesh {
    unsigned int vao = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;
    std::weak_ptr<const Mesh> source;
};

// Uploads each mesh once, the first time it is drawn, and keeps it while the mesh lives; shared
// meshes are uploaded once for all their renderers. Needs a current context.
class GpuMeshCache final {
public:
    // Vertex attribute locations the scene shaders read.
    static constexpr int kPosition = 0, kNormal = 1, kColor = 2;

    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;
    ~GpuMeshCache();

    // Index of the uploaded mesh (stable until Purge); -1 for an empty mesh.
    int Get(const std::shared_ptr<const Mesh>& mesh);
    const GpuMesh& At(int index) const { return meshes_[static_cast<std::size_t>(index)]; }
    // Frees the GPU copies of meshes that no longer exist; indices handed out before are void.
    void Purge();
    std::size_t Count() const { return lookup_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& out);
    static void Free(GpuMesh& mesh);

    std::vector<GpuMesh> meshes_;
    std::vector<int> freeSlots_;
    std::unordered_map<const Mesh*, int> lookup_;
};

}
