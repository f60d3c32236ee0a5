/*
 * Runs the application's frames up to a limit and sums them up as one JSON line. Both play
 * functions use a Tally, which notes its starting times when made, is told after each frame and
 * writes the line at the end. It keeps its own copy of the last gameplay figures, so the line has
 * them even if the world is gone by then.
 */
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
// The most frames Play spends waiting for a world; if none has appeared by then, it starts the
// tally anyway.
constexpr int kMaxLoadingFrames = 600;
}

RunSummary::Tally::Tally()
    : gameStart_(Time::GameTime()), frameStart_(Time::FrameCount()), wallStart_(std::chrono::steady_clock::now()) {}

// Without a world or a player car nothing changes, so the last figures stay. The end is noted
// once: the first call that finds the game-over component fixes endedAt.
void RunSummary::Tally::Observe() {
    Engine::World* world = GameSceneProbe::FindWorld();
    if (!world) return;
    const int player = GameSceneProbe::PlayerEntity(*world);
    if (player < 0) return;
    if (const auto* info = GameSceneProbe::Find<GameplayInfoComponent>(*world, player)) last_ = *info;
    if (!endedAt_ && GameSceneProbe::Find<GameOverComponent>(*world, player)) endedAt_ = Time::GameTime() - gameStart_;
}

// Seconds, frames and hash are taken at the moment of this call, while distance, score and speed
// date from the last Observe that found them.
std::string RunSummary::Tally::Line(Engine::Application& app) const {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart_;
    nlohmann::ordered_json line;
    line["mode"] = Content::GameLaunch::ModeName(GameScene::GameSceneParameters::gameType);
    line["car"] = GameScene::GameSceneParameters::carSelectedId;
    line["seconds"] = ConsoleFloat(static_cast<float>(Time::GameTime() - gameStart_));
    line["frames"] = Time::FrameCount() - frameStart_;
    line["distance"] = ConsoleFloat(last_.distance);
    line["score"] = ConsoleFloat(last_.score);
    line["speed"] = ConsoleFloat(last_.speed);
    line["ended"] = endedAt_.has_value();
    line["endedAt"] = endedAt_ ? nlohmann::ordered_json(ConsoleFloat(static_cast<float>(*endedAt_))) : nullptr;
    line["hash"] = Engine::StateHash::Hex(StateDigest::Combined(StateDigest::Of(app)));
    line["wallClock"] = wall.count();
    return line.dump();
}

std::string RunSummary::Play(Engine::Application& app, double seconds, const std::atomic<bool>& stop) {
    // Real time only measures the run's speed; the run itself follows game time.
    const auto wallStart = std::chrono::steady_clock::now();
    // The run starts once the loading scene has opened the game scene.
    for (int frame = 0; frame < kMaxLoadingFrames && !GameSceneProbe::FindWorld() && !stop; ++frame) app.RunFrame();
    // Made after the wait, so seconds and frames leave loading out; the wall clock is then moved
    // back to include it.
    Tally tally;
    tally.wallStart_ = wallStart;
    // The time is tested before each frame, so the last one may carry the run slightly past the
    // limit.
    while (Time::GameTime() - tally.gameStart_ < seconds && !stop) {
        // After the end a frozen clock (the game-over screen) would never reach S.
        if (tally.endedAt_ && Time::TimeScale() == 0.0f) break;
        app.RunFrame();
        tally.Observe();
    }
    return tally.Line(app);
}

// A count of zero or less runs no frame and still gives a line.
std::string RunSummary::PlayFrames(Engine::Application& app, int frames, const std::atomic<bool>& stop) {
    Tally tally;
    for (int frame = 0; frame < frames && !stop && !app.QuitRequested(); ++frame) {
        app.RunFrame();
        tally.Observe();
    }
    return tally.Line(app);
}

}
