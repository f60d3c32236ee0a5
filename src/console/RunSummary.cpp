#include "console/RunSummary.h"

#include "content/GameLaunch.h"
#include "console/GameSceneProbe.h"
#include "console/StateDigest.h"
#include "engine/app/Application.h"
#include "engine/app/ConsoleJson.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace Korvan::Console {

using namespace GameScene::Components;
using Engine::ConsoleFloat;
using Engine::Time;

namespace {
constexpr int kMaxLoadingFrames = 600;

// What a summary keeps of the run while it goes: the player's last values and when it ended.
struct Tally {
    double gameStart = Time::GameTime();
    std::int64_t frameStart = Time::FrameCount();
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    std::optional<double> endedAt;
    GameplayInfoComponent last{};

    void Observe() {
        Engine::World* world = GameSceneProbe::FindWorld();
        if (!world) return;
        const int player = GameSceneProbe::PlayerEntity(*world);
        if (player < 0) return;
        if (auto& infos = world->GetPool<GameplayInfoComponent>(); infos.Has(player)) last = infos.Get(player);
        if (!endedAt && world->GetPool<GameOverComponent>().Has(player)) endedAt = Time::GameTime() - gameStart;
    }

    std::string Line(Engine::Application& app) const {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        nlohmann::ordered_json line;
        line["mode"] = Content::GameLaunch::ModeName(GameScene::GameSceneParameters::gameType);
        line["car"] = GameScene::GameSceneParameters::carSelectedId;
        line["seconds"] = ConsoleFloat(static_cast<float>(Time::GameTime() - gameStart));
        line["frames"] = Time::FrameCount() - frameStart;
        line["distance"] = ConsoleFloat(last.distance);
        line["score"] = ConsoleFloat(last.score);
        line["speed"] = ConsoleFloat(last.speed);
        line["ended"] = endedAt.has_value();
        line["endedAt"] = endedAt ? nlohmann::ordered_json(ConsoleFloat(static_cast<float>(*endedAt))) : nullptr;
        line["hash"] = Engine::StateHash::Hex(StateDigest::Combined(StateDigest::Of(app)));
        line["wallClock"] = wall.count();
        return line.dump();
    }
};
}

std::string RunSummary::Play(Engine::Application& app, double seconds, const std::atomic<bool>& stop) {
    // Real time only measures the run's speed; the run itself follows game time.
    const auto wallStart = std::chrono::steady_clock::now();
    // The run starts once the loading scene has opened the game scene.
    for (int frame = 0; frame < kMaxLoadingFrames && !GameSceneProbe::FindWorld() && !stop; ++frame) app.RunFrame();
    Tally tally;
    tally.wallStart = wallStart;
    while (Time::GameTime() - tally.gameStart < seconds && !stop) {
        // After the end a frozen clock (the game-over screen) would never reach S.
        if (tally.endedAt && Time::TimeScale() == 0.0f) break;
        app.RunFrame();
        tally.Observe();
    }
    return tally.Line(app);
}

std::string RunSummary::PlayFrames(Engine::Application& app, int frames, const std::atomic<bool>& stop) {
    Tally tally;
    for (int frame = 0; frame < frames && !stop && !app.QuitRequested(); ++frame) {
        app.RunFrame();
        tally.Observe();
    }
    return tally.Line(app);
}

}
