#pragma once
#include "game/frame/components/GameplayInfoComponent.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Korvan::Engine {
class Application;
}

namespace Korvan::Console {

// `--seconds S`: plays S seconds of game time and sums the run up in one JSON line.
class RunSummary final {
public:
    // Runs frames until S s of game time have passed, the run has ended and game time stands
    // still, or stop is set. The line: mode, car, seconds, frames, distance, score, speed, ended,
    // endedAt (game time of the end, or null), hash (the state hash at the end, as `hash` gives
    // it) and wallClock (s of real time the frames took).
    static std::string Play(Engine::Application& app, double seconds, const std::atomic<bool>& stop);
    // `--frames N`: runs N frames from the start (the loading scene's included), or until stop or
    // the game asks to end, and sums them up in the same line (seconds: the game time they took).
    static std::string PlayFrames(Engine::Application& app, int frames, const std::atomic<bool>& stop);

    // What a summary keeps of frames run elsewhere (a replay): made before the first, told after
    // each, and its line at the end.
    class Tally {
    public:
        Tally();
        void Observe();
        std::string Line(Engine::Application& app) const;

    private:
        friend class RunSummary;
        double gameStart_;
        std::int64_t frameStart_;
        std::chrono::steady_clock::time_point wallStart_;
        std::optional<double> endedAt_;
        GameScene::Components::GameplayInfoComponent last_{};
    };
};

}
