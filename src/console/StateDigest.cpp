/*
 * Reduces the running game to five 64-bit hashes and folds them into one, so that two runs can be
 * compared at a glance and then part by part. Of takes the five readings from the application, the
 * game world, the stores and the shared generator. Combined and Line work on the resulting Parts
 * alone, so a digest can be taken once and printed later. Line calls Combined itself, which keeps
 * its total in step with the parts beside it.
 */
#include "console/StateDigest.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "console/EntityHash.h"
#include "console/GameSceneProbe.h"
#include "engine/app/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/physics/BodyHash.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/TransformHash.h"

#include <nlohmann/json.hpp>

namespace Korvan::Console {

using Engine::StateHash;

namespace {

// The records' texts as their stores would write them now, then the preferences'.
std::uint64_t RecordsHash() {
    using Common::Stores::Storage;
    StateHash hash;
    hash.Add(Storage::Exists());
    // Storage may not exist yet, so its presence is hashed first and the pointer is followed only
    // under this check. The preferences go in either way.
    if (Storage::Exists()) {
        Storage& storage = *Storage::Existing();
        std::string text;
        Common::Stores::Impls::GameSettings::ToText(storage.GameSettings(), text);
        hash.Add(text);
        Common::Stores::Impls::CarSettings::ToText(storage.CarSettings(), text);
        hash.Add(text);
        Common::Stores::Impls::GameData::ToText(storage.GameData(), text);
        hash.Add(text);
    }
    hash.Add(Engine::Prefs::ToJson());
    return hash.Value();
}

std::uint64_t EntitiesHash() {
    StateHash hash;
    const Engine::World* world = GameSceneProbe::FindWorld();
    // The flag goes in even without a world, so that case yields one fixed value.
    hash.Add(world != nullptr);
    if (world) hash.Add(EntityHash::Of(*world));
    return hash.Value();
}

}

StateDigest::Parts StateDigest::Of(Engine::Application& app) {
    Parts parts;
    parts.transforms = Engine::TransformHash::Of(app.Scenes());
    parts.bodies = Engine::BodyHash::Of(app.Physics().World());
    parts.entities = EntitiesHash();
    parts.records = RecordsHash();
    parts.random = Engine::Random::Digest();
    return parts;
}

std::uint64_t StateDigest::Combined(const Parts& parts) {
    StateHash hash;
    // Keep to the order of the fields in Parts, which the header promises.
    for (std::uint64_t part : {parts.transforms, parts.bodies, parts.entities, parts.records, parts.random}) hash.Add(part);
    return hash.Value();
}

std::string StateDigest::Line(const Parts& parts) {
    // The ordered variant prints keys as inserted; plain nlohmann::json would sort them by name.
    nlohmann::ordered_json line;
    line["hash"] = StateHash::Hex(Combined(parts));
    line["transforms"] = StateHash::Hex(parts.transforms);
    line["bodies"] = StateHash::Hex(parts.bodies);
    line["entities"] = StateHash::Hex(parts.entities);
    line["records"] = StateHash::Hex(parts.records);
    line["random"] = StateHash::Hex(parts.random);
    return line.dump();
}

}
