#pragma once
#include <cstddef>
#include <vector>

namespace Korvan::Engine {

class World;

// The typeless half of a component pool: a sparse set of the entities that carry the type. The
// world and its filters test membership through it without knowing the record type.
class PoolBase {
public:
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase() = default;

    bool Has(int entity) const {
        return static_cast<std::size_t>(entity) < sparse_.size() && sparse_[entity] >= 0;
    }
    int Count() const { return static_cast<int>(entities_.size()); }
    // The carriers, in storage order (which changes as records are deleted).
    const std::vector<int>& Entities() const { return entities_; }
    // The world this pool belongs to, so that a holder of a pool can make entities in it.
    World& GetWorld() const { return world_; }
    // Room for `entities` carriers, so that adding them reaches the heap no more.
    virtual void Reserve(int entities);

protected:
    PoolBase(World& world, int typeIndex) : world_(world), typeIndex_(typeIndex) {}

    // Records the entity as a carrier and tells the world; returns its dense index.
    int Attach(int entity);
    // Forgets the entity, moving the last carrier into its slot, and tells the world (which may
    // end the entity).
    void Detach(int entity);
    int DenseIndex(int entity) const { return sparse_[entity]; }

private:
    World& world_;
    int typeIndex_;
    std::vector<int> sparse_;    // entity -> dense index, -1 when absent
    std::vector<int> entities_;  // dense
};

}
