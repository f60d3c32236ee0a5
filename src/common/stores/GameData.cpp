/*
 * Loads, changes and writes the player's currency and high scores. The constructor runs LoadData,
 * which takes over the fields of a temporary record that FromText built, or fills in starting
 * values. FromText and ToText are the two ends of one JSON form, so their keys must change
 * together.
 */
#include "common/stores/GameData.h"

#include "common/extensions/SaturatingMath.h"
#include "common/stores/JsonFieldReader.h"
#include "common/stores/JsonTextWriter.h"

#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores::Impls {

using GameScene::Data::GameType;

GameData::GameData(std::filesystem::path path) : FileStore(std::move(path)) { LoadData(); }

// Without a stored record the player gets kStartCurrency and a zero score for each known type. A
// stored record with no known scores keeps its currency and unknown entries, gets the same zero
// scores and is saved again.
void GameData::LoadData() {
    const auto stored = ReadFromStore();
    if (stored) {
        _currency = stored->_currency;
        _unknownHighScores = std::move(stored->_unknownHighScores);
        // Only entries of unknown types count as none: this version still needs its five.
        if (!stored->_highScore.empty()) {
            _highScore = stored->_highScore;
            return;
        }
    } else {
        _currency = kStartCurrency;
    }
    _highScore.clear();
    for (int type = 0; type < kGameTypeCount; ++type) _highScore.emplace_back(static_cast<GameType>(type), 0u);
    Save();
}

void GameData::SetCurrency(std::uint32_t value) { UpdateField(_currency, value); }

void GameData::SetHighScore(const std::vector<HighScoreKeyValue>& value) { UpdateField(_highScore, value); }

void GameData::AddCurrency(std::uint32_t amount) {
    SetCurrency(Extensions::SaturatingMath::Add(_currency, amount));
}

std::unique_ptr<GameData> GameData::FromText(std::string_view text, std::string& error) {
    RecordJson root;
    if (!JsonFieldReader::ParseObject(text, root, error)) return nullptr;
    // The default constructor is private, out of reach of std::make_unique; it also has no path
    // and loads nothing, so parsing does not start another load.
    std::unique_ptr<GameData> record(new GameData());
    JsonFieldReader fields(root, {}, error);
    // An absent key passes and leaves 0, not kStartCurrency.
    if (!fields.UInt32("_currency", record->_currency)) return nullptr;
    const RecordJson* scores = fields.Array("_highScore");
    // Array returns null both for an absent key and for a wrong type; the error text tells them
    // apart, so it must be empty on entry.
    if (!error.empty()) return nullptr;
    if (!scores) return record;
    record->_highScore.reserve(scores->size());
    for (std::size_t i = 0; i < scores->size(); ++i) {
        const auto& item = (*scores)[i];
        JsonFieldReader entry(item, fmt::format("_highScore[{}]", i), error);
        if (!item.is_object()) {
            entry.Fail("not an object");
            return nullptr;
        }
        std::int32_t type = 0;
        std::uint32_t score = 0;
        if (!entry.Int32("type", type)) return nullptr;
        // Tested before the score is read, so an unknown type's entry may have any other fields
        // without failing the whole record.
        if (type < 0 || type >= kGameTypeCount) {
            // A game type of a newer version: not this version's to show or change, but the player's.
            record->_unknownHighScores.push_back(JsonFieldReader::Compact(item));
            continue;
        }
        if (!entry.UInt32("score", score)) return nullptr;
        record->_highScore.emplace_back(static_cast<GameType>(type), score);
    }
    return record;
}

void GameData::ToText(const GameData& data, std::string& out) {
    JsonTextWriter json(out);
    json.BeginObject();
    json.Key("_currency");
    json.UInt(data._currency);
    json.Key("_highScore");
    json.BeginArray();
    for (const auto& entry : data._highScore) {
        json.BeginObject();
        json.Key("type");
        json.Int(static_cast<std::int32_t>(entry.type));
        json.Key("score");
        json.UInt(entry.score);
        json.EndObject();
    }
    // Unknown entries go after the known ones: types read as 7, 0 are written as 0, 7.
    for (const auto& entry : data._unknownHighScores) json.Raw(entry);
    json.EndArray();
    json.EndObject();
}

}
