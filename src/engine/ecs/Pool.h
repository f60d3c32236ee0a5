#pragma once
#include "engine/ecs/PoolBase.h"

#include <cassert>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvan::Engine {

// All records of one component type in a world, packed in a dense array beside the carriers.
// Empty marker types store nothing but membership.
template <class T>
class Pool final : public PoolBase {
public:
    Pool(World& world, int typeIndex) : PoolBase(world, typeIndex) {}

    // A value-initialised record (every field zero, false or null) to fill in place. Adding a type
    // the entity already carries is a bug; the existing record is returned untouched.
    T& Add(int entity) {
        if (Has(entity)) {
            assert(false && "component added twice to one entity");
            return Get(entity);
        }
        if constexpr (!kEmpty) items_.emplace_back();
        Attach(entity);
        return Get(entity);
    }

    T& Get(int entity) {
        assert(Has(entity) && "component read from an entity that does not carry it");
        if constexpr (kEmpty) {
            return marker_;
        } else {
            return items_[DenseIndex(entity)];
        }
    }

    const T& Get(int entity) const {
        assert(Has(entity) && "component read from an entity that does not carry it");
        if constexpr (kEmpty) {
            return marker_;
        } else {
            return items_[DenseIndex(entity)];
        }
    }

    void Reserve(int entities) override {
        PoolBase::Reserve(entities);
        if constexpr (!kEmpty) items_.reserve(static_cast<std::size_t>(entities));
    }

    // Does nothing when absent. Deleting an entity's last component ends the entity.
    void Del(int entity) {
        if (!Has(entity)) return;
        if constexpr (!kEmpty) {
            const std::size_t index = DenseIndex(entity);
            if (index + 1 != items_.size()) items_[index] = std::move(items_.back());
            items_.pop_back();
        }
        Detach(entity);
    }

private:
    static constexpr bool kEmpty = std::is_empty_v<T>;
    struct NoItems {};

    std::conditional_t<kEmpty, NoItems, std::vector<T>> items_;
    [[no_unique_address]] std::conditional_t<kEmpty, T, NoItems> marker_{};
};

}
