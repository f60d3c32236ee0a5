#pragma once
#include "engine/app/IFixedStepHook.h"
#include "engine/core/Signal.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Korvan::Engine {

struct BodyBinding;

// The physics of a running application: its PhysicsWorld, kept in step with the scene objects
// that own bodies, stepped once per fixed step, and the source of OnCollisionEnter.
// Per step: bodies whose objects game code moved are teleported, the world steps once, moving
// bodies hand their poses to their objects, and then (DeliverContacts) every pair that began to
// touch calls OnCollisionEnter on the enabled behaviours of both objects.
class PhysicsScene final : public IFixedStepHook {
public:
    PhysicsScene();
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The newest living one (the running application's), or nullptr.
    static PhysicsScene* Current() { return live_.empty() ? nullptr : live_.back(); }

    PhysicsWorld& World() { return world_; }
    void Bind(BodyBinding& binding);
    void Unbind(BodyBinding& binding);
    int BoundCount() const { return static_cast<int>(bindings_.size()); }
    // Contact-begin events delivered since the scene was made.
    std::int64_t DeliveredContacts() const { return delivered_; }

    void FixedStep(float dt) override;
    void DeliverContacts() override;

private:
    // The world moved back toward the origin: the bodies move along exactly.
    void Shift(glm::vec3 offset);

    PhysicsWorld world_;
    std::vector<BodyBinding*> bindings_;
    std::uint64_t seenLayerChanges_ = 0;
    bool layersUnseen_ = true;
    std::int64_t delivered_ = 0;
    Signal<glm::vec3>::Handle shifted_ = 0;
    static inline std::vector<PhysicsScene*> live_;
};

}
