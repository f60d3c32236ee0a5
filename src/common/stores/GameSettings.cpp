/*
 * Keeps the sound and graphics quality settings and passes the quality on to the engine. Loading
 * applies it once at construction; after that SetGraphicsQuality applies each changed value and
 * updates the field.
 */
#include "common/stores/GameSettings.h"

#include "common/stores/JsonFieldReader.h"
#include "common/stores/JsonTextWriter.h"
#include "engine/core/QualitySettings.h"

#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores::Impls {

GameSettings::GameSettings(std::filesystem::path path) : FileStore(std::move(path)) { LoadData(); }

void GameSettings::LoadData() {
    if (const auto stored = ReadFromStore()) {
        _soundEnabled = stored->_soundEnabled;
        _graphicsQuality = stored->_graphicsQuality;
    } else {
        // These defaults are for when no record could be loaded; a loaded one that lacks a key has
        // the member defaults instead, sound off and Quality::Low.
        _soundEnabled = true;
        _graphicsQuality = Quality::High;
    }
    // Applied without comparing, since the engine has not yet been given this record's value.
    ApplyQuality(_graphicsQuality);
}

void GameSettings::SetSoundEnabled(bool value) { UpdateField(_soundEnabled, value); }

void GameSettings::SetGraphicsQuality(Quality value) {
    // Must precede the field update: afterwards both arguments would be equal and the engine would
    // not be told.
    UpdateGraphicsQuality(_graphicsQuality, value);
    UpdateField(_graphicsQuality, value);
}

void GameSettings::UpdateGraphicsQuality(Quality prev, Quality next) {
    if (prev != next) ApplyQuality(next);
}

void GameSettings::ApplyQuality(Quality quality) {
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(quality), true);
}

std::unique_ptr<GameSettings> GameSettings::FromText(std::string_view text, std::string& error) {
    RecordJson root;
    if (!JsonFieldReader::ParseObject(text, root, error)) return nullptr;
    std::unique_ptr<GameSettings> record(new GameSettings());
    JsonFieldReader fields(root, {}, error);
    std::int32_t quality = static_cast<std::int32_t>(record->_graphicsQuality);
    if (!fields.Bool("_soundEnabled", record->_soundEnabled)) return nullptr;
    // An absent key keeps the default put in quality above; a number such as 3 is refused before
    // the cast to the enumeration.
    if (!fields.Range("_graphicsQuality", 0, 2, quality)) return nullptr;
    record->_graphicsQuality = static_cast<Quality>(quality);
    return record;
}

void GameSettings::ToText(const GameSettings& data, std::string& out) {
    JsonTextWriter json(out);
    json.BeginObject();
    json.Key("_soundEnabled");
    json.Bool(data._soundEnabled);
    json.Key("_graphicsQuality");
    json.Int(static_cast<std::int32_t>(data._graphicsQuality));
    json.EndObject();
}

}
