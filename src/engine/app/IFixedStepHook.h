#pragma once

namespace Korvan::Engine {

// Plugged into the frame loop's fixed step, after every behaviour's FixedUpdate: the physics
// world steps here, then delivers the contacts that began.
class IFixedStepHook {
public:
    virtual ~IFixedStepHook() = default;
    virtual void FixedStep(float dt) = 0;  // dt: s, the fixed step length
    virtual void DeliverContacts() {}
};

}
