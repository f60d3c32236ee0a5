#pragma once
#include "engine/scene/Behaviour.h"

#include <type_traits>
#include <unordered_map>

namespace Korvan::Engine {

class SceneObject;
class Transform;

// Maps objects of a copied tree to their copies. Anything outside the tree maps to itself.
class ObjectRemap final {
public:
    // T may be incomplete here (a field list's pointer). A behaviour is found by the address of
    // its most-derived object, which is also its own class's and every base's along its first
    // bases: a pointer typed as a later base (an interface) is left as it is.
    template <class T>
    T* Map(T* pointer) const {
        using U = std::remove_const_t<T>;
        if (!pointer) return pointer;
        if constexpr (std::is_same_v<U, SceneObject>) {
            return Lookup(objects_, pointer);
        } else if constexpr (std::is_same_v<U, Transform>) {
            return Lookup(transforms_, pointer);
        } else {
            return Lookup(behaviours_, pointer);
        }
    }
    template <class T>
    void Remap(T*& pointer) const {
        pointer = Map(pointer);
    }

    void AddObject(const SceneObject& original, SceneObject& copy);
    void AddBehaviour(const Behaviour& original, Behaviour& copy);

private:
    template <class T>
    static T* Lookup(const std::unordered_map<const void*, void*>& map, T* pointer) {
        const auto it = map.find(static_cast<const void*>(pointer));
        return it == map.end() ? pointer : static_cast<T*>(it->second);
    }

    std::unordered_map<const void*, void*> objects_;
    std::unordered_map<const void*, void*> transforms_;
    std::unordered_map<const void*, void*> behaviours_;  // most-derived addresses
};

}
