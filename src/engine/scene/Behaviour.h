#pragma once
#include "engine/scene/Collision.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Korvan::Engine {

class ObjectRemap;
class SceneObject;
class Transform;

// Base of every scene behaviour. The hooks are called by the scene and the frame loop:
// Awake once, when the object is first active in a live scene; OnEnable / OnDisable each time the
// behaviour becomes active-and-enabled or stops being so; Start once, right before its first
// FixedUpdate or Update; OnDestroy when its object is destroyed (only if it was awoken).
// Derive through BehaviourOf<Derived> so that Instantiate can copy it.
class Behaviour {
public:
    virtual ~Behaviour();
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& GetSceneObject() const { return *object_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // OnEnable has run and OnDisable has not since: the object is active in a live scene and this
    // behaviour is enabled.
    bool IsActiveAndEnabled() const { return onEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks do nothing; calling one marks the behaviour so that later passes skip it.
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    // What the automation console shows of this behaviour: the fields its list names, then Inspect's.
    void ReadOut(Readout& out) const {
        InspectFields(out);
        Inspect(out);
    }
    // What the console shows beyond the listed fields: values worked out, or kept elsewhere.
    virtual void Inspect(Readout&) const {}
    // A short type name for the console and the log.
    virtual const char* TypeName() const { return "Behaviour"; }

    // A copy of this behaviour's fields, not yet on any object.
    virtual std::unique_ptr<Behaviour> Clone() const = 0;
    // After a tree is copied: point references into the original tree at the copies.
    virtual void RemapReferences(const ObjectRemap&) = 0;
    // Appends the address of everything this behaviour's listed fields point at.
    virtual void CollectReferences(std::vector<const void*>& out) const = 0;

    // Starts routine now (it runs to its first wait), on this behaviour: it stops when the object
    // is deactivated or destroyed, or by StopAllRoutines. Refused, with an error line, when the
    // object is not active in a live scene. The reference stays valid while this behaviour lives.
    Routine& StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    // The class name without its namespaces ("Storage" for Korvan::Common::Stores::Storage).
    static std::string ShortTypeName(const std::type_info& type);

    Behaviour() = default;
    // A behaviour is copied through its field list only (BehaviourOf).
    Behaviour(const Behaviour&) = delete;
    // Of the base's state a copy takes only what the behaviour's author set; the lifecycle starts afresh.
    void CopyEnabled(const Behaviour& other) { enabled_ = other.enabled_; }
    virtual void InspectFields(Readout&) const = 0;

private:
    friend class SceneObject;
    friend class SceneManager;

    enum class Hook { Awake, OnEnable, Start, Update, FixedUpdate, OnDisable, OnDestroy };
    // Calls a hook; one that throws is logged and skipped, so one faulty behaviour cannot stop the game.
    void Run(Hook hook);

    SceneObject* object_ = nullptr;
    std::vector<std::unique_ptr<Routine>> routines_;
    int updateSlot_ = -1;  // place in the scene manager's list; -1 when not listed
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;       // Update is the base one
    bool noFixedUpdate_ = false;  // FixedUpdate is the base one
};

}
