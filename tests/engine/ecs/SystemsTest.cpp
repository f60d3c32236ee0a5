/*
 * Checks how a group of systems drives its members through init, run and destroy. Small systems
 * that implement different phase interfaces append a line to a shared log, so one comparison of
 * that log shows both the order and which phases reached which system. A counter raised in a
 * destructor shows when the group releases what it owns.
 */
#include "engine/ecs/Systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Korvan::Engine;

namespace {

struct Shared {
    std::vector<std::string> log;
};

class Recorder : public IInitSystem, public IRunSystem, public IDestroySystem {
public:
    Recorder(std::string name, int* destroyed) : name_(std::move(name)), destroyed_(destroyed) {}
    // Counts through a pointer to the test's own int, because the recorder itself is gone by the
    // time the test looks.
    ~Recorder() override { ++*destroyed_; }
    void Init(Systems& systems) override { systems.GetShared<Shared>().log.push_back("init " + name_); }
    void Run(Systems& systems) override { systems.GetShared<Shared>().log.push_back("run " + name_); }
    void Destroy(Systems& systems) override { systems.GetShared<Shared>().log.push_back("destroy " + name_); }

private:
    std::string name_;
    // Not owned; the int must outlive the group, so the tests declare it outside the group's
    // scope.
    int* destroyed_;
};

class RunOnly final : public IRunSystem {
public:
    void Run(Systems& systems) override { systems.GetShared<Shared>().log.push_back("run only"); }
};

class InitOnly final : public IInitSystem {
public:
    void Init(Systems& systems) override {
        // Systems reach the world through their group.
        systems.GetWorld().GetPool<int>().Add(systems.GetWorld().NewEntity()) = 3;
        systems.GetShared<Shared>().log.push_back("init only");
    }
};

}  // namespace

TEST(Systems, PhasesRunInGroupOrder) {
    World world;
    Shared shared;
    int destroyed = 0;
    {
        Systems systems(world, &shared);
        systems.Add(std::make_unique<Recorder>("first", &destroyed));
        systems.Add<RunOnly>();
        systems.Add<InitOnly>();
        systems.Add<Recorder>("last", &destroyed);
        EXPECT_EQ(&systems.GetWorld(), &world);
        EXPECT_EQ(systems.Count(), 4);

        systems.Init();
        systems.Init();  // once only
        systems.Run();
        systems.Run();
        systems.Destroy();
        EXPECT_EQ(destroyed, 2) << "released by Destroy";
        EXPECT_EQ(systems.Count(), 0);
        systems.Run();  // nothing left
    }
    EXPECT_EQ(destroyed, 2);
    // The one entity made by the init-only system. A second pass of Init would have made another,
    // and the world outlives the group that used it.
    EXPECT_EQ(world.Filter<int>().Count(), 1);
    const std::vector<std::string> want = {
        "init first", "init only", "init last",                      //
        "run first",  "run only",  "run last",                       //
        "run first",  "run only",  "run last",                       //
        "destroy first", "destroy last",
    };
    // The destroy phase logs two lines for four systems, since only the recorders implement it.
    EXPECT_EQ(shared.log, want);
}

TEST(Systems, ReleasesItsSystemsWhenDroppedWithoutDestroy) {
    World world;
    Shared shared;
    int destroyed = 0;
    {
        Systems systems(world, &shared);
        systems.Add<Recorder>("only", &destroyed);
        systems.Init();
    }
    // Dropping the group frees the system but does not run its destroy phase, so the log below
    // holds just the init line.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(shared.log, (std::vector<std::string>{"init only"}));
}
