/*
 * Sorts each added system into phase lists by dynamic_cast, so that a pass makes no casts; the
 * lists borrow pointers that systems_ owns.
 */
#include "engine/ecs/Systems.h"

namespace Korvan::Engine {

Systems::~Systems() = default;

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
    assert(system);
    if (auto* init = dynamic_cast<IInitSystem*>(system.get())) initSystems_.push_back(init);
    if (auto* run = dynamic_cast<IRunSystem*>(system.get())) runSystems_.push_back(run);
    if (auto* destroy = dynamic_cast<IDestroySystem*>(system.get())) destroySystems_.push_back(destroy);
    systems_.push_back(std::move(system));
    return *this;
}

void Systems::Init() {
    if (initialised_) return;
    // Set before the loop, so a system that calls Init on its group starts no second pass.
    initialised_ = true;
    for (IInitSystem* system : initSystems_) system->Init(*this);
}

void Systems::Run() {
    for (IRunSystem* system : runSystems_) system->Run(*this);
}

void Systems::Destroy() {
    for (IDestroySystem* system : destroySystems_) system->Destroy(*this);
    // The borrowed pointers go before their owners.
    initSystems_.clear();
    runSystems_.clear();
    destroySystems_.clear();
    systems_.clear();
}

}
