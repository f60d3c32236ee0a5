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
}

std::string RunSummary::Play(Engine::Application& app, double seconds, const std::atomic<bool>& stop) {
    // Real time only measures the run's speed; the run itself follows game time.
    const auto wallStart = std::chrono::steady_clock::now();
    // The run starts once the loading scene has opened the game scene.
    for (int frame = 0; frame < kMaxLoadingFrames && !GameSceneProbe::FindWorld() && !stop; ++frame) app.RunFrame();
    const double gameStart = Time::GameTime();
    const std::int64_t frameStart = Time::FrameCount();
    std::optional<double> endedAt;
    GameplayInfoComponent last{};
    while (Time::GameTime() - gameStart < seconds && !stop) {
        // After the end a frozen clock (the game-over screen) would never reach S.
        if (endedAt && Time::TimeScale() == 0.0f) break;
        app.RunFrame();
        Engine::World* world = GameSceneProbe::FindWorld();
        if (!world) continue;
        const int player = GameSceneProbe::PlayerEntity(*world);
        if (player < 0) continue;
        if (auto& infos = world->GetPool<GameplayInfoComponent>(); infos.Has(player)) last = infos.Get(player);
        if (!endedAt && world->GetPool<GameOverComponent>().Has(player)) endedAt = Time::GameTime() - gameStart;
    }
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

}
