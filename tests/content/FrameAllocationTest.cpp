// A run under way reaches the heap no more: every frame of each game type, launched as the binary
// launches it (through the loading scene, with the bot driving), counted through this program's
// operator new, which Bullet's allocations reach too (see BulletAllocator). The frames counted
// include crashes, the game-over screen opening and standing, a continue, the bomb's explosion and
// the ends of the timed runs. Left out: the frames with a full-screen ad up (the rewarded ad the
// continue plays), and the press of CONTINUE itself.
#include "common/SceneIndexes.h"
#include "common/SceneLoader.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "console/GameSceneProbe.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/ecs/World.h"
#include "engine/scene/Templates.h"
#include "engine/services/AdsClient.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/ui/GameOverMenuView.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/CountingAllocator.h"

namespace Korvan::Content::Testing {
namespace {

using GameScene::Components::GameOverComponent;
using GameScene::Components::GameplayInfoComponent;
using GameScene::Data::GameType;

constexpr int kFps = 60;

// Where the first allocation of a counted frame came from, kept without allocating.
struct FirstAllocation {
    static constexpr int kDepth = 32;
    void* frames[kDepth];
    int depth = 0;
    std::size_t size = 0;
    bool taken = false;

    static FirstAllocation& Shared() {
        static FirstAllocation first;
        return first;
    }
    static void Take(std::size_t size) {
        FirstAllocation& first = Shared();
        if (first.taken) return;
        first.taken = true;  // before backtrace, which must not come back here
        first.size = size;
        first.depth = backtrace(first.frames, kDepth);
    }
    // Each frame as its module and offset (for addr2line -Cfe), and its name where the module exports one.
    std::string Describe() const {
        std::ostringstream out;
        out << size << " bytes, from:\n";
        for (int i = 0; i < depth; ++i) {
            Dl_info info{};
            if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
            out << "  " << info.dli_fname << " +0x" << std::hex
                << (static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase) - 1) << std::dec;
            if (info.dli_sname) out << " " << info.dli_sname;
            out << "\n";
        }
        return out.str();
    }
};

struct Case {
    const char* name;
    GameType type;
    // After this many seconds under way the run's clock is set to run out (the timed types).
    float clockOutAfter;
    int minEnds;       // runs that ended, each with the game-over screen
    int minContinues;  // of those, continued through the rewarded ad
};

class FrameAllocationTest : public ::testing::TestWithParam<Case> {
protected:
    FrameAllocationTest() {
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        Engine::Prefs::Reload();
        Common::SceneLoader::Reset();
    }
    ~FrameAllocationTest() override {
        onAllocation = nullptr;
        GameLaunch::autopilot = false;
        GameScene::GameSceneParameters::gameType = GameType::OneWay;
        GameScene::GameSceneParameters::carSelectedId = 1;
        GameScene::GameSceneParameters::secondCarSelectedId = 1;
        Common::SceneLoader::Reset();
        Engine::Templates::Clear();
        Engine::Paths::Reset();
        Engine::Prefs::Reload();
    }

    // As the binary starts a run with --mode and --autopilot.
    void Launch(GameType type) {
        Common::Stores::PlayerCars catalogue;
        std::string error;
        ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        RegisterScenes(app.Scenes());
        BuildCarTemplates(catalogue);
        Common::Stores::Storage::Instance();
        GameLaunch::autopilot = true;
        ASSERT_TRUE(GameLaunch::Apply(type, 1, error)) << error;
        Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
        app.Scenes().EndFrame();
        for (int frame = 0; frame < kFps && !world; ++frame) {
            app.RunFrame();
            world = Console::GameSceneProbe::FindWorld();
        }
        ASSERT_NE(world, nullptr);
        screen = Console::GameSceneProbe::FindStartup()->GetSceneData()->gameOverMenuView;
        ASSERT_NE(screen, nullptr);
    }
    int Player() { return Console::GameSceneProbe::PlayerEntity(*world); }
    static bool AdShowing() { return Engine::AdsClient::Exists() && Engine::AdsClient::Instance().Showing(); }

    // One frame; its allocations count unless an ad is up during it.
    void Frame() {
        const bool before = AdShowing();
        const long start = allocations;
        const bool tracing = !first.taken;
        if (tracing) onAllocation = &FirstAllocation::Take;
        app.RunFrame();
        onAllocation = nullptr;
        if (before || AdShowing()) {
            if (tracing) first.taken = false;  // not a counted frame: forget what it caught
            return;
        }
        if (allocations != start && firstFrame < 0) firstFrame = played;
        counted += allocations - start;
        ++played;
    }

    Korvan::Testing::TempDir dataDir;
    Korvan::Testing::SeededRandom seeded{7};
    Engine::Application app{Engine::ApplicationOptions{.fps = kFps}};
    Engine::World* world = nullptr;
    GameScene::GameOverMenuView* screen = nullptr;
    FirstAllocation& first = FirstAllocation::Shared();
    long counted = 0;
    int played = 0;
    int firstFrame = -1;
};

TEST_P(FrameAllocationTest, ARunUnderWayAllocatesNothing) {
    const Case& c = GetParam();
    first = FirstAllocation{};
    Launch(c.type);
    // The countdown, and the first seconds in which everything is first done once.
    app.RunFrames(5 * kFps);

    int ends = 0;
    int continues = 0;
    for (int frame = 0; frame < 90 * kFps; ++frame) {
        if (c.clockOutAfter > 0.0f && frame == static_cast<int>(c.clockOutAfter * kFps)) {
            world->GetPool<GameplayInfoComponent>().Get(Player()).timeAttack = 0.5f;
        }
        Frame();
        if (!screen->IsShowing()) continue;
        ++ends;
        auto& gameOvers = world->GetPool<GameOverComponent>();
        if (!gameOvers.Has(Player()) || !gameOvers.Get(Player()).canContinue || continues == c.minContinues) break;
        // The screen's CONTINUE: a rewarded ad, then the run goes on.
        screen->ContinueGame();
        for (int wait = 0; wait < 10 * kFps && screen->IsShowing(); ++wait) Frame();
        ASSERT_FALSE(screen->IsShowing()) << "the ad never closed";
        ++continues;
    }
    for (int frame = 0; frame < kFps; ++frame) Frame();  // the last screen, standing
    EXPECT_GE(ends, c.minEnds);
    EXPECT_GE(continues, c.minContinues);
    EXPECT_GT(played, 20 * kFps);
    EXPECT_EQ(counted, 0) << "over " << played << " frames; the first in frame " << firstFrame << ", "
                          << first.Describe();
}

INSTANTIATE_TEST_SUITE_P(GameTypes, FrameAllocationTest,
                         ::testing::Values(Case{"OneWay", GameType::OneWay, 0.0f, 0, 0},
                                           Case{"TwoWayCrashesAndContinues", GameType::TwoWay, 0.0f, 2, 1},
                                           Case{"TimeAttackClockRunsOut", GameType::TimeAttack, 30.0f, 1, 0},
                                           Case{"BombExplodes", GameType::BombAttack, 0.0f, 1, 0},
                                           Case{"DuelEnds", GameType::Multiplayer, 30.0f, 1, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}
}
