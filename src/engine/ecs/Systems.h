#pragma once
#include "engine/ecs/ISystem.h"
#include "engine/ecs/TypeIndex.h"
#include "engine/ecs/World.h"

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace Korvan::Engine {

// An ordered group of systems over one world and one shared object (not owned). Later systems
// see what earlier ones did in the same pass.
class Systems final {
public:
    template <class Shared>
    Systems(World& world, Shared* shared)
        : world_(world), shared_(shared), sharedType_(TypeIndex<SharedFamily>::Of<Shared>()) {}
    explicit Systems(World& world) : world_(world) {}
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems();

    Systems& Add(std::unique_ptr<ISystem> system);
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *system;
        Add(std::move(system));
        return added;
    }

    // Every init phase once, in order. A second call does nothing.
    void Init();
    void Run();
    // Every destroy phase in order, then the systems are released; the group is empty after.
    void Destroy();

    World& GetWorld() { return world_; }
    // The shared object, asked for by the type it was given as.
    template <class Shared>
    Shared& GetShared() {
        assert(shared_ && sharedType_ == TypeIndex<SharedFamily>::Of<Shared>() && "wrong shared object type");
        return *static_cast<Shared*>(shared_);
    }
    int Count() const { return static_cast<int>(systems_.size()); }
    // In the order added.
    const std::vector<std::unique_ptr<ISystem>>& GetAllSystems() const { return systems_; }

private:
    struct SharedFamily {};

    World& world_;
    void* shared_ = nullptr;
    int sharedType_ = -1;
    bool initialised_ = false;
    std::vector<std::unique_ptr<ISystem>> systems_;
    std::vector<IInitSystem*> initSystems_;
    std::vector<IRunSystem*> runSystems_;
    std::vector<IDestroySystem*> destroySystems_;
};

}
