#pragma once
#include "engine/ecs/Filter.h"
#include "engine/ecs/Pool.h"
#include "engine/ecs/PoolBase.h"
#include "engine/ecs/TypeIndex.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

namespace Korvan::Engine {

template <class... Include>
class FilterQuery;

template <class... T>
struct TypeList {};

// Integer entities, one pool per component type and the filters over them. Ids of ended
// entities are reused, but never while an iteration is running, so an id seen in a loop means
// the same entity until the loop ends.
class World final {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // A fresh entity with no components yet; give it one, or it lingers until the world ends.
    int NewEntity();
    bool IsAlive(int entity) const {
        return static_cast<std::size_t>(entity) < componentCounts_.size() && componentCounts_[entity] >= 0;
    }
    int ComponentCount(int entity) const { return IsAlive(entity) ? componentCounts_[entity] : 0; }
    int AliveCount() const { return aliveCount_; }
    // Every id ever handed out is below this.
    int IdLimit() const { return static_cast<int>(componentCounts_.size()); }
    // Room for `entities` entities in the world and in every pool and filter, now and made later:
    // the first carrier of a type (the first crash, the run's end) then finds its place ready.
    void Reserve(int entities);
    // True while any filter of this world is being iterated.
    bool IsLocked() const { return lockCount_ > 0; }

    // The one pool of T in this world, made on first request.
    template <class T>
    Pool<T>& GetPool() {
        const int type = TypeIndex<ComponentFamily>::Of<T>();
        if (static_cast<std::size_t>(type) >= pools_.size() || !pools_[type]) {
            return static_cast<Pool<T>&>(AddPool(type, std::make_unique<Pool<T>>(*this, type)));
        }
        return static_cast<Pool<T>&>(*pools_[type]);
    }

    // The pool of T if anything has asked for it, else nullptr; never makes one, so that a
    // reader (the state hash) leaves the world as it found it.
    template <class T>
    const Pool<T>* FindPool() const {
        const int type = TypeIndex<ComponentFamily>::Of<T>();
        if (static_cast<std::size_t>(type) >= pools_.size()) return nullptr;
        return static_cast<const Pool<T>*>(pools_[type].get());
    }

    // world.Filter<A, B>() is the filter of A and B; world.Filter<A, B>().Exc<C>() the one that
    // also excludes C. Either is found in constant time after the first request.
    template <class... Include>
    FilterQuery<Include...> Filter() {
        static_assert(sizeof...(Include) > 0, "a filter includes at least one type");
        return FilterQuery<Include...>(*this);
    }

    // The filter of an include and exclude list, the same object for the same two sets in any order.
    template <class... Include, class... Exclude>
    Engine::Filter& GetFilter(TypeList<Include...>, TypeList<Exclude...>) {
        const int query = TypeIndex<QueryFamily>::Of<TypeList<TypeList<Include...>, TypeList<Exclude...>>>();
        if (static_cast<std::size_t>(query) < queries_.size() && queries_[query]) return *queries_[query];
        (GetPool<Include>(), ...);
        (GetPool<Exclude>(), ...);
        return FindOrMakeFilter(query, {TypeIndex<ComponentFamily>::Of<Include>()...},
                                {TypeIndex<ComponentFamily>::Of<Exclude>()...});
    }

private:
    friend class PoolBase;
    friend class Engine::Filter;
    struct ComponentFamily {};
    struct QueryFamily {};

    PoolBase& AddPool(int type, std::unique_ptr<PoolBase> pool);
    Engine::Filter& FindOrMakeFilter(int query, std::vector<int> includeTypes, std::vector<int> excludeTypes);

    void OnComponentAdded(int entity, int type);
    void OnComponentRemoved(int entity, int type);
    // The ids of entities ended during iterations become free once the last iteration ends.
    void FreeEndedIds();

    std::vector<int> componentCounts_;  // per entity, -1 when the entity does not exist
    std::vector<int> freeIds_;
    std::vector<int> endedWhileLocked_;
    int aliveCount_ = 0;
    int reserved_ = 0;
    int lockCount_ = 0;
    std::vector<std::unique_ptr<PoolBase>> pools_;                 // by component type index
    std::vector<std::unique_ptr<Engine::Filter>> filters_;
    std::vector<std::vector<Engine::Filter*>> filtersByType_;     // filters whose mask names the type
    std::vector<Engine::Filter*> queries_;                         // by query type index
};

// What world.Filter<Include...>() returns: usable as the filter itself (iterate, IsEmpty, Count)
// or narrowed with Exc<...>() first. Resolving is deferred so that a narrowed query never makes
// the wider filter too.
template <class... Include>
class FilterQuery final {
public:
    explicit FilterQuery(World& world) : world_(world) {}

    template <class... Excluded>
    Filter& Exc() const {
        static_assert(sizeof...(Excluded) > 0, "Exc names at least one type");
        return world_.GetFilter(TypeList<Include...>{}, TypeList<Excluded...>{});
    }

    Filter& Get() const { return world_.GetFilter(TypeList<Include...>{}, TypeList<>{}); }
    operator Filter&() const { return Get(); }
    Filter::Iterator begin() const { return Get().begin(); }
    Filter::Sentinel end() const { return {}; }
    bool IsEmpty() const { return Get().IsEmpty(); }
    int Count() const { return Get().Count(); }

private:
    World& world_;
};

}
