#pragma once
#include "engine/app/Replay.h"

namespace Korvan::Engine {

// The game's state hash in parts, for a replay to write and compare.
class IStateDigester {
public:
    virtual ~IStateDigester() = default;
    virtual ReplayDigest Digest() = 0;
    // The part's name, for saying which part differs.
    virtual const char* PartName(int part) const = 0;
};

}
