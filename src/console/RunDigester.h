#pragma once
#include "engine/app/IStateDigester.h"

namespace Korvan::Engine {
class Application;
}

namespace Korvan::Console {

// The run's state hash (StateDigest) in its five parts, for the replays.
class RunDigester final : public Engine::IStateDigester {
public:
    static constexpr int kParts = 5;

    explicit RunDigester(Engine::Application& app) : app_(app) {}
    Engine::ReplayDigest Digest() override;
    const char* PartName(int part) const override;

private:
    Engine::Application& app_;
};

}
