#pragma once
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <typeinfo>

namespace Korvan::Engine {

// The part of PersistentService that does not depend on the kind.
class ServiceSlot {
public:
    // Puts behaviour in the free slot and keeps its object across loads; when the slot holds
    // another, warns and destroys behaviour's object instead.
    static bool Take(Behaviour& behaviour, Behaviour*& slot);
    static void Release(const Behaviour& behaviour, Behaviour*& slot);
    // A new root object kept across loads.
    static SceneObject& NewObject(std::string name);
};

// A behaviour of which one instance serves the whole run (a platform service, the records): the
// first to wake claims the place, a second one warns and removes its object, the one kept lives
// across scene loads. `class AdsClient final : public PersistentService<AdsClient>`; the kind
// does its setting up in Claimed, which runs once, on the instance.
template <class T>
class PersistentService : public BehaviourOf<T> {
public:
    static bool Exists() { return slot_ != nullptr; }
    // The instance, or nullptr.
    static T* Existing() { return static_cast<T*>(slot_); }

    ~PersistentService() override { ServiceSlot::Release(*this, slot_); }
    void Awake() override { Claim(); }
    void OnDestroy() override { ServiceSlot::Release(*this, slot_); }

protected:
    PersistentService() = default;

    // The instance, made on an object of its own if there is none.
    static T& Made() {
        if (!slot_) {
            // Awake waits while a scene is being built; the service is wanted now.
            ServiceSlot::NewObject(Behaviour::ShortTypeName(typeid(T))).AddComponent<T>().Claim();
        }
        return *Existing();
    }

    // Takes the place if it is free; true when this is the instance. Claimed runs once, on the
    // behaviour that takes it; if it throws, the place is given back and the error goes on.
    bool Claim() {
        if (claimed_) return slot_ == this;
        claimed_ = true;
        if (!ServiceSlot::Take(*this, slot_)) return false;
        try {
            Claimed();
        } catch (...) {
            slot_ = nullptr;
            claimed_ = false;
            throw;
        }
        return true;
    }
    // Sets the instance up.
    virtual void Claimed() {}

private:
    static inline Behaviour* slot_ = nullptr;
    bool claimed_ = false;
};

}
