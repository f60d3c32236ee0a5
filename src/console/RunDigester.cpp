/*
 * Hands the state digest to the replay code as numbered parts and names each number.
 */
#include "console/RunDigester.h"

#include "console/StateDigest.h"

namespace Korvan::Console {

Engine::ReplayDigest RunDigester::Digest() {
    const StateDigest::Parts parts = StateDigest::Of(app_);
    Engine::ReplayDigest digest;
    // This order must match kNames in PartName, or a part would be reported under another one's
    // name.
    digest.parts = {parts.transforms, parts.bodies, parts.entities, parts.records, parts.random};
    digest.count = kParts;
    return digest;
}

const char* RunDigester::PartName(int part) const {
    // As the console's `hash` names them.
    static constexpr const char* kNames[kParts] = {"transforms", "bodies", "entities", "records", "random"};
    return part >= 0 && part < kParts ? kNames[part] : "?";
}

}
