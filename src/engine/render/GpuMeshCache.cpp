/*
 * Turns meshes held in memory into OpenGL vertex arrays and buffers, and hands callers a slot
 * number for each. Get looks a mesh up by its address; Upload fills a slot for a new address, or
 * refills it when the address has passed to another mesh. Weak references let Purge notice dead
 * meshes and recycle their slots without the cache keeping a mesh alive. Uploading, purging and
 * destruction all issue GL calls, so the context must still be current when the cache is
 * destroyed.
 */
#include "engine/render/GpuMeshCache.h"

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Korvan::Engine {

namespace {

// Interleaved layout of 12 + 12 + 4 = 28 bytes. Upload takes its stride and offsets from this
// struct, so a new field also needs an attribute pointer there.
struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};

// Clamping first keeps the cast in range, and lround goes to the nearest step: 0.5 gives 127.5,
// stored as 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}

GpuMeshCache::~GpuMeshCache() {
    for (GpuMesh& mesh : meshes_) Free(mesh);
}

void GpuMeshCache::Free(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    // Zeroed names make a second Free do nothing, as when the destructor meets a slot Purge has
    // already emptied.
    mesh = GpuMesh{};
}

int GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->Indices().empty()) return -1;
    const auto it = lookup_.find(mesh.get());
    if (it != lookup_.end()) {
        GpuMesh& known = meshes_[static_cast<std::size_t>(it->second)];
        // A living mesh owns its address; an expired entry means a new mesh took the old one's place.
        if (!known.source.expired()) return it->second;
        Free(known);
        Upload(*mesh, known);
        known.source = mesh;
        return it->second;
    }
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(meshes_.size());
        meshes_.emplace_back();
    }
    // Taken only after emplace_back, which may move the vector's storage.
    GpuMesh& entry = meshes_[static_cast<std::size_t>(slot)];
    Upload(*mesh, entry);
    entry.source = mesh;
    lookup_.emplace(mesh.get(), slot);
    return slot;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& out) {
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    std::vector<PackedVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& v = vertices[i];
        const glm::vec3 n = normals.empty() ? glm::vec3(0, 1, 0) : normals[i];
        const glm::vec4 c = colors.empty() ? glm::vec4(1.0f) : colors[i];
        v = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    glGenVertexArrays(1, &out.vao);
    glGenBuffers(1, &out.vertexBuffer);
    glGenBuffers(1, &out.indexBuffer);
    glBindVertexArray(out.vao);
    glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array's state, so it has to happen while
    // out.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
    out.indexCount = static_cast<int>(mesh.Indices().size());
}

void GpuMeshCache::Purge() {
    for (auto it = lookup_.begin(); it != lookup_.end();) {
        GpuMesh& mesh = meshes_[static_cast<std::size_t>(it->second)];
        if (mesh.source.expired()) {
            // The slot stays in meshes_, so surviving meshes keep their indices; the next new mesh
            // may take this one.
            Free(mesh);
            freeSlots_.push_back(it->second);
            it = lookup_.erase(it);
        } else {
            ++it;
        }
    }
}

}
