/*
 * Hands out entity ids and carries each component change from a pool to the filters whose mask
 * names that type. An entity's component count doubles as its life sign: zero or more is alive, -1
 * is ended, and losing the last component ends it. Ids ended while an iteration runs wait in a
 * list of their own until the last lock is released. Pools and filters are made on request and
 * take on the largest reservation so far.
 */
#include "engine/ecs/World.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace Korvan::Engine {

World::World() {
    componentCounts_.reserve(256);
    freeIds_.reserve(256);
    endedWhileLocked_.reserve(64);
}

World::~World() {
    assert(lockCount_ == 0 && "world destroyed inside an iteration");
    // Filters point into the pools; drop them first.
    queries_.clear();
    filtersByType_.clear();
    filters_.clear();
    pools_.clear();
}

int World::NewEntity() {
    ++aliveCount_;
    // The id freed last is reused first. Its count goes from -1 back to 0, which makes it alive
    // again before it carries anything.
    if (!freeIds_.empty()) {
        const int entity = freeIds_.back();
        freeIds_.pop_back();
        componentCounts_[entity] = 0;
        return entity;
    }
    componentCounts_.push_back(0);
    return static_cast<int>(componentCounts_.size()) - 1;
}

void World::Reserve(int entities) {
    // Remembered so that pools and filters made later get the same room; a smaller request
    // afterwards changes nothing.
    reserved_ = std::max(reserved_, entities);
    componentCounts_.reserve(static_cast<std::size_t>(reserved_));
    freeIds_.reserve(static_cast<std::size_t>(reserved_));
    endedWhileLocked_.reserve(static_cast<std::size_t>(reserved_));
    for (const auto& pool : pools_) {
        // Type numbers are shared by all worlds, so a slot stays null for a type this world has
        // not asked for.
        if (pool) pool->Reserve(reserved_);
    }
    for (const auto& filter : filters_) filter->Reserve(reserved_);
}

PoolBase& World::AddPool(int type, std::unique_ptr<PoolBase> pool) {
    if (static_cast<std::size_t>(type) >= pools_.size()) {
        pools_.resize(type + 1);
        // Grown in step with pools_, so the change handlers can index it by type without a range
        // check.
        filtersByType_.resize(type + 1);
    }
    pools_[type] = std::move(pool);
    if (reserved_ > 0) pools_[type]->Reserve(reserved_);
    return *pools_[type];
}

Engine::Filter& World::FindOrMakeFilter(int query, std::vector<int> includeTypes, std::vector<int> excludeTypes) {
    // Sorting makes the order of the request irrelevant: types {3, 1} and {1, 3} both compare as
    // {1, 3} and find the same filter.
    std::sort(includeTypes.begin(), includeTypes.end());
    std::sort(excludeTypes.begin(), excludeTypes.end());
    assert(std::adjacent_find(includeTypes.begin(), includeTypes.end()) == includeTypes.end() &&
           "a type is included twice");
    assert(std::adjacent_find(excludeTypes.begin(), excludeTypes.end()) == excludeTypes.end() &&
           "a type is excluded twice");
    assert(std::none_of(includeTypes.begin(), includeTypes.end(),
                        [&](int t) { return std::binary_search(excludeTypes.begin(), excludeTypes.end(), t); }) &&
           "a type is both included and excluded");

    Engine::Filter* found = nullptr;
    for (const auto& filter : filters_) {
        if (filter->includeTypes_ == includeTypes && filter->excludeTypes_ == excludeTypes) {
            found = filter.get();
            break;
        }
    }
    if (!found) {
        std::vector<PoolBase*> includePools;
        std::vector<PoolBase*> excludePools;
        // GetFilter has already requested every pool named here, so no slot is null.
        for (int type : includeTypes) includePools.push_back(pools_[type].get());
        for (int type : excludeTypes) excludePools.push_back(pools_[type].get());
        filters_.push_back(std::unique_ptr<Engine::Filter>(
            new Engine::Filter(*this, includeTypes, excludeTypes, std::move(includePools), std::move(excludePools))));
        found = filters_.back().get();
        if (reserved_ > 0) found->Reserve(reserved_);
        for (int type : includeTypes) filtersByType_[type].push_back(found);
        for (int type : excludeTypes) filtersByType_[type].push_back(found);
    }
    // Each spelling of a query has its own number, so several entries may point to one filter. The
    // search above then runs once per spelling.
    if (static_cast<std::size_t>(query) >= queries_.size()) queries_.resize(query + 1, nullptr);
    queries_[query] = found;
    return *found;
}

void World::OnComponentAdded(int entity, int type) {
    ++componentCounts_[entity];
    for (Engine::Filter* filter : filtersByType_[type]) filter->OnChanged(entity);
}

void World::OnComponentRemoved(int entity, int type) {
    // Filters hear of the loss while the entity still counts as alive, and before its id can be
    // handed out again.
    for (Engine::Filter* filter : filtersByType_[type]) filter->OnChanged(entity);
    if (--componentCounts_[entity] > 0) return;
    componentCounts_[entity] = -1;
    --aliveCount_;
    (lockCount_ > 0 ? endedWhileLocked_ : freeIds_).push_back(entity);
}

void World::FreeEndedIds() {
    for (int entity : endedWhileLocked_) freeIds_.push_back(entity);
    endedWhileLocked_.clear();
}

}
