#pragma once
#include <cassert>
#include <cstddef>
#include <vector>

namespace Korvan::Engine {

class PoolBase;
class World;

// The entities that carry every included component type and none of the excluded ones, kept up
// to date as components come and go. While an iteration runs, membership changes wait and take
// effect when the last iteration over this filter ends, so every member is visited exactly once.
// A loop that deletes components of members it has not reached yet must test Has before Get.
// Made only by World; one object per include/exclude mask.
class Filter final {
public:
    struct Sentinel {};

    // Holds the filter's iteration lock for as long as it (or a copy) lives.
    class Iterator {
    public:
        explicit Iterator(Filter& filter) : filter_(&filter) { filter_->Lock(); }
        Iterator(const Iterator& other) : filter_(other.filter_), index_(other.index_) { filter_->Lock(); }
        Iterator& operator=(const Iterator& other) {
            other.filter_->Lock();
            filter_->Unlock();
            filter_ = other.filter_;
            index_ = other.index_;
            return *this;
        }
        ~Iterator() { filter_->Unlock(); }

        int operator*() const { return filter_->entities_[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(Sentinel) const { return index_ >= filter_->entities_.size(); }
        bool operator!=(Sentinel) const { return index_ < filter_->entities_.size(); }

    private:
        Filter* filter_;
        std::size_t index_ = 0;
    };

    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    Iterator begin() { return Iterator(*this); }
    Sentinel end() const { return {}; }
    bool IsEmpty() const { return entities_.empty(); }
    int Count() const { return static_cast<int>(entities_.size()); }
    bool Contains(int entity) const {
        return static_cast<std::size_t>(entity) < sparse_.size() && sparse_[entity] >= 0;
    }
    // The members in visiting order; an entity's place changes as others leave.
    const std::vector<int>& Entities() const { return entities_; }
    bool IsLocked() const { return lockCount_ > 0; }
    // Room for `entities` members, and as many changes waiting for a lock's release.
    void Reserve(int entities);

private:
    friend class World;

    Filter(World& world, std::vector<int> includeTypes, std::vector<int> excludeTypes,
           std::vector<PoolBase*> includePools, std::vector<PoolBase*> excludePools);

    bool Matches(int entity) const;
    // The entity gained or lost a type of this mask.
    void OnChanged(int entity);
    void Apply(int entity);
    void Insert(int entity);
    void Erase(int entity);
    // Inline, as every loop over a filter takes and gives back its lock: only the rare work (the
    // changes that waited, the ids ended meanwhile) is out of line.
    void Lock() {
        ++lockCount_;
        ++*worldLocks_;
    }
    void Unlock() {
        assert(lockCount_ > 0);
        if (--lockCount_ == 0 && !pending_.empty()) ApplyPending();
        if (--*worldLocks_ == 0 && !worldEnded_->empty()) FreeEndedIds();
    }
    void ApplyPending();
    void FreeEndedIds();

    World& world_;
    std::vector<int> includeTypes_;  // sorted type indices
    std::vector<int> excludeTypes_;
    std::vector<PoolBase*> includePools_;
    std::vector<PoolBase*> excludePools_;
    std::vector<int> sparse_;    // entity -> dense index, -1 when not a member
    std::vector<int> entities_;  // dense
    std::vector<int> pending_;   // entities to re-examine when the lock is released
    int lockCount_ = 0;
    int* worldLocks_;                     // the world's count of running iterations
    const std::vector<int>* worldEnded_;  // the world's entities ended during them
};

}
