#pragma once
#include "common/stores/FileStore.h"
#include "common/stores/GameType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Common::Stores::Impls {

// The player's currency and the best score of each game type, in the file "GameData".
class GameData final : public Abstractions::FileStore<GameData> {
public:
    static constexpr const char* kFileName = "GameData";
    static constexpr std::uint32_t kStartCurrency = 1000;

    struct HighScoreKeyValue {
        HighScoreKeyValue() = default;
        HighScoreKeyValue(GameScene::Data::GameType type, std::uint32_t score) : type(type), score(score) {}
        bool operator==(const HighScoreKeyValue&) const = default;

        GameScene::Data::GameType type{};
        std::uint32_t score = 0;
    };

    explicit GameData(std::filesystem::path path);

    std::uint32_t Currency() const { return _currency; }
    void SetCurrency(std::uint32_t value);
    // The array itself: the game-over rule changes entries in place and then calls Save().
    std::vector<HighScoreKeyValue>& HighScore() { return _highScore; }
    const std::vector<HighScoreKeyValue>& HighScore() const { return _highScore; }
    void SetHighScore(const std::vector<HighScoreKeyValue>& value);
    // Saturates at the unsigned 32-bit limit instead of wrapping to a small number.
    void AddCurrency(std::uint32_t amount);

    static std::unique_ptr<GameData> FromText(std::string_view text, std::string& error);
    static void ToText(const GameData& data, std::string& out);

private:
    GameData() = default;
    void LoadData();

    std::uint32_t _currency = 0;
    std::vector<HighScoreKeyValue> _highScore;
    std::vector<std::string> _unknownHighScores;  // entries of game types this version lacks, as read
};

}
