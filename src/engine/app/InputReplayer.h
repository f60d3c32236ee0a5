#pragma once
#include "engine/app/IFrameTap.h"
#include "engine/app/Replay.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Korvan::Engine {

class Application;
class AutomationConsole;
class IStateDigester;

// `--replay`: gives a started game exactly what its recording says reached it, step by step, and
// compares the state hash wherever the recording holds one.
class InputReplayer final : public IFrameTap {
public:
    struct Outcome {
        enum class Kind { Matched, Differs, Stopped };
        Kind kind = Kind::Matched;
        std::int64_t frame = 0;  // where it stopped
        std::string what;        // Differs: the parts that differ, or what went otherwise
    };

    // console: runs the recorded console lines; nullptr when the recording has none.
    InputReplayer(Application& app, const Replay& replay, IStateDigester& digester, AutomationConsole* console);

    // Plays to the end, or to the first difference, or until stop is set; afterFrame runs after
    // every frame.
    Outcome Play(const std::atomic<bool>& stop, const std::function<void()>& afterFrame);

    void FrameInput(float& frameSeconds) override { frameSeconds = frameSeconds_; }

private:
    // Empty when they agree, else the names of the parts that differ.
    std::string Compare(const ReplayDigest& recorded);

    Application& app_;
    const Replay& replay_;
    IStateDigester& digester_;
    AutomationConsole* console_;
    float frameSeconds_ = 1.0f / 60.0f;
};

}
