/*
 * Maintains the set of entities found in every included pool and in no excluded one. entities_ is
 * packed for iteration, and sparse_ gives an entity's index in it, or -1. After the constructor's
 * scan the set stays right only if OnChanged() hears of each relevant change; while lockCount_ is
 * above zero those wait in pending_.
 */
#include "engine/ecs/Filter.h"

#include "engine/ecs/PoolBase.h"
#include "engine/ecs/World.h"

#include <cassert>
#include <utility>

namespace Korvan::Engine {

void Filter::Reserve(int entities) {
    sparse_.reserve(static_cast<std::size_t>(entities));
    entities_.reserve(static_cast<std::size_t>(entities));
    pending_.reserve(static_cast<std::size_t>(entities));
}

Filter::Filter(World& world, std::vector<int> includeTypes, std::vector<int> excludeTypes,
               std::vector<PoolBase*> includePools, std::vector<PoolBase*> excludePools)
    : world_(world),
      includeTypes_(std::move(includeTypes)),
      excludeTypes_(std::move(excludeTypes)),
      includePools_(std::move(includePools)),
      excludePools_(std::move(excludePools)),
      worldLocks_(&world.lockCount_),
      worldEnded_(&world.endedWhileLocked_) {
    // The scan below starts from an included pool, so there must be one.
    assert(!includePools_.empty());
    const PoolBase* smallest = includePools_.front();
    // A match is in every included pool, so scanning the smallest is enough: with pools of 1000
    // and 10, ten entities are tested.
    for (const PoolBase* pool : includePools_) {
        if (pool->Count() < smallest->Count()) smallest = pool;
    }
    entities_.reserve(smallest->Count());
    pending_.reserve(16);
    for (int entity : smallest->Entities()) {
        if (Matches(entity)) Insert(entity);
    }
}

bool Filter::Matches(int entity) const {
    for (const PoolBase* pool : includePools_) {
        if (!pool->Has(entity)) return false;
    }
    for (const PoolBase* pool : excludePools_) {
        if (pool->Has(entity)) return false;
    }
    return true;
}

void Filter::OnChanged(int entity) {
    if (lockCount_ > 0) {
        pending_.push_back(entity);
    } else {
        Apply(entity);
    }
}

void Filter::Apply(int entity) {
    const bool wanted = Matches(entity);
    // Keeps Insert from adding an entity twice and Erase from using an index of -1.
    if (wanted == Contains(entity)) return;
    if (wanted) {
        Insert(entity);
    } else {
        Erase(entity);
    }
}

void Filter::Insert(int entity) {
    if (static_cast<std::size_t>(entity) >= sparse_.size()) sparse_.resize(entity + 1, -1);
    sparse_[entity] = static_cast<int>(entities_.size());
    entities_.push_back(entity);
}

// Moves the last entity into the gap, so order is not kept: erasing 4 from [4, 7, 9] leaves [9,
// 7].
void Filter::Erase(int entity) {
    const int index = sparse_[entity];
    const int last = entities_.back();
    entities_[index] = last;
    sparse_[last] = index;
    entities_.pop_back();
    // Must come last: when entity is itself the last one, the lines above have just written its
    // index back.
    sparse_[entity] = -1;
}

// Changes entities_ directly, so it must not run while a loop is walking the list.
void Filter::ApplyPending() {
    // Each pending entity is judged by what it carries now, so an add undone within the
    // iteration leaves no trace and duplicates are harmless.
    for (int entity : pending_) Apply(entity);
    pending_.clear();
}

void Filter::FreeEndedIds() { world_.FreeEndedIds(); }

}
