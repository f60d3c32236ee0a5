/*
 * Upkeep of the sparse set behind each pool: both arrays are settled before the world is told, so
 * filters that test Has see the new membership.
 */
#include "engine/ecs/PoolBase.h"

#include "engine/ecs/World.h"

#include <cassert>

namespace Korvan::Engine {

int PoolBase::Attach(int entity) {
    assert(world_.IsAlive(entity) && "component added to an entity that does not exist");
    if (static_cast<std::size_t>(entity) >= sparse_.size()) sparse_.resize(entity + 1, -1);
    const int index = static_cast<int>(entities_.size());
    sparse_[entity] = index;
    entities_.push_back(entity);
    world_.OnComponentAdded(entity, typeIndex_);
    return index;
}

void PoolBase::Reserve(int entities) {
    sparse_.reserve(static_cast<std::size_t>(entities));
    entities_.reserve(static_cast<std::size_t>(entities));
}

void PoolBase::Detach(int entity) {
    const int index = sparse_[entity];
    const int last = entities_.back();
    entities_[index] = last;
    sparse_[last] = index;
    entities_.pop_back();
    // Written after the move, so it also holds when the entity was last itself. From carriers {4,
    // 7, 9}, detaching 4 leaves {9, 7}.
    sparse_[entity] = -1;
    world_.OnComponentRemoved(entity, typeIndex_);
}

}
