#pragma once

namespace Korvan::Engine {

class Systems;

// A system of a group. It implements one or more of the phases below; virtual bases let one
// class implement several and still be one system.
class ISystem {
public:
    virtual ~ISystem() = default;
};

// Called once, in group order, by Systems::Init.
class IInitSystem : public virtual ISystem {
public:
    virtual void Init(Systems& systems) = 0;
};

// Called every run of the group, in group order.
class IRunSystem : public virtual ISystem {
public:
    virtual void Run(Systems& systems) = 0;
};

// Called once, in group order, by Systems::Destroy, before the systems are released.
class IDestroySystem : public virtual ISystem {
public:
    virtual void Destroy(Systems& systems) = 0;
};

}
