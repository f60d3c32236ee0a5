/*
 * Checks how the GameData store loads, completes, changes and saves its currency and high scores.
 * Tests write a file into the fixture's directory or leave it absent, construct the store, then
 * look at the values in memory and the text on disk. The constructor may itself write the file, so
 * a prepared file has to be in place before the store is built.
 */
#include "common/stores/GameData.h"

#include "common/stores/RecordsFixture.h"
#include "support/LogCapture.h"

namespace Korvan::GameScene::Data {
// These numbers are the "type" values in the file. The tests count on 0 to 4 being known and on 5
// and 7 being unknown.
enum class GameType { OneWay = 0, TwoWay = 1, TimeAttack = 2, BombAttack = 3, Multiplayer = 4 };
}

namespace Korvan::Common::Stores::Impls {
namespace {

using GameScene::Data::GameType;
using Testing::RecordsTest;

constexpr const char* kFirstLaunch =
    R"({"_currency":1000,"_highScore":[{"type":0,"score":0},{"type":1,"score":0},{"type":2,"score":0},)"
    R"({"type":3,"score":0},{"type":4,"score":0}]})";

TEST_F(RecordsTest, GameDataFirstLaunchWritesExactlyTheStartingRecord) {
    GameData data(dir.Path());
    EXPECT_EQ(data.Currency(), 1000u);
    ASSERT_EQ(data.HighScore().size(), 5u);
    EXPECT_EQ(data.HighScore()[4], GameData::HighScoreKeyValue(GameType::Multiplayer, 0));
    EXPECT_EQ(Text("GameData"), kFirstLaunch);
}

TEST_F(RecordsTest, GameDataWithoutHighScoresKeepsItsCurrencyAndGetsFiveZerosSaved) {
    for (const char* file : {R"({"_currency":77,"_highScore":[]})", R"({"_currency":77})"}) {
        SCOPED_TRACE(file);
        Write("GameData", file);
        GameData data(dir.Path());
        EXPECT_EQ(data.Currency(), 77u);
        // The 13 characters of {"_currency": come before the number, so this swaps the four digits
        // 1000 for 77 and leaves the five zero scores as they are.
        EXPECT_EQ(Text("GameData"), std::string(kFirstLaunch).replace(13, 4, "77"));
    }
}

TEST_F(RecordsTest, GameDataUsesAStoredHighScoreArrayUnchangedEvenWithATypeMissing) {
    const std::string file = R"({"_currency":5,"_highScore":[{"type":3,"score":12},{"type":0,"score":4000000000}]})";
    Write("GameData", file);
    GameData data(dir.Path());
    ASSERT_EQ(data.HighScore().size(), 2u);
    EXPECT_EQ(data.HighScore()[0], GameData::HighScoreKeyValue(GameType::BombAttack, 12));
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so the score has to be read
    // as unsigned.
    EXPECT_EQ(data.HighScore()[1].score, 4000000000u);
    EXPECT_EQ(Text("GameData"), file) << "a usable array is not saved again";
}

TEST_F(RecordsTest, GameDataKeepsEntriesOfUnknownGameTypesAcrossASave) {
    // A file from a newer version with a sixth game type.
    const std::string unknown = R"({"type":5,"score":77,"laps":[1,2]})";
    const std::string known = R"({"type":0,"score":10},{"type":1,"score":0},{"type":2,"score":0},)"
                              R"({"type":3,"score":0},{"type":4,"score":3})";
    Write("GameData", R"({"_currency":4321,"_highScore":[)" + known + "," + unknown + "]}");
    Korvan::Testing::LogCapture log;
    GameData data(dir.Path());
    EXPECT_EQ(data.Currency(), 4321u);
    // Six entries are stored but callers see five. The sixth has to be kept whole, "laps"
    // included, because the next save must write it back.
    ASSERT_EQ(data.HighScore().size(), 5u);
    EXPECT_EQ(data.HighScore()[0].score, 10u);
    EXPECT_TRUE(Aside("GameData").empty());
    EXPECT_TRUE(log.Errors().empty());

    data.SetCurrency(4000);
    EXPECT_EQ(Text("GameData"), R"({"_currency":4000,"_highScore":[)" + known + "," + unknown + "]}");
    EXPECT_EQ(GameData(dir.Path()).HighScore().size(), 5u);
}

TEST_F(RecordsTest, GameDataWithOnlyUnknownGameTypesGetsItsFiveZerosBesideThem) {
    Write("GameData", R"({"_currency":9,"_highScore":[{"type":7,"score":1}]})");
    GameData data(dir.Path());
    EXPECT_EQ(data.Currency(), 9u);
    EXPECT_EQ(data.HighScore().size(), 5u);
    // The added zeros go before the unknown entry, whose score of 1 survives.
    EXPECT_EQ(Text("GameData"),
              R"({"_currency":9,"_highScore":[{"type":0,"score":0},{"type":1,"score":0},{"type":2,"score":0},)"
              R"({"type":3,"score":0},{"type":4,"score":0},{"type":7,"score":1}]})");
}

TEST_F(RecordsTest, GameDataSettersWriteOnlyChanges) {
    GameData data(dir.Path());
    // The first launch has just written the file. With it removed, a setter that writes without a
    // change brings it back and is noticed.
    std::filesystem::remove(File("GameData"));
    data.SetCurrency(1000);  // a price of 0
    data.SetHighScore(data.HighScore());
    data.HighScore()[0].score = 9;  // in place: only Save() writes it
    // HighScore() gives access to the store's own list, so this compares the list with itself: the
    // 9 set above is no change to the setter.
    data.SetHighScore(data.HighScore());
    EXPECT_FALSE(Exists("GameData"));

    data.Save();
    EXPECT_NE(Text("GameData").find(R"({"type":0,"score":9})"), std::string::npos);
    data.SetCurrency(250);
    // 16 characters are the 13 before the number and the three digits of 250.
    EXPECT_EQ(Text("GameData").substr(0, 16), R"({"_currency":250)");

    // This is a copy, so the store still holds the old score and the setter can see the
    // difference.
    auto scores = data.HighScore();
    scores[1].score = 33;
    data.SetHighScore(scores);
    EXPECT_NE(Text("GameData").find(R"({"type":1,"score":33})"), std::string::npos);
}

TEST_F(RecordsTest, AddCurrencySaturatesInsteadOfWrapping) {
    struct Case {
        std::uint32_t start, amount, want;
    };
    // The limit is 4294967295: 4294967000 + 295 reaches it exactly, while + 296 would wrap to 0 in
    // 32 bits.
    const Case cases[] = {
        {1000, 500, 1500},
        {4294967000u, 295, 4294967295u},
        {4294967000u, 296, 4294967295u},
        {4294967295u, 4294967295u, 4294967295u},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
        GameData data(dir.Path());
        data.SetCurrency(c.start);
        data.AddCurrency(c.amount);
        EXPECT_EQ(data.Currency(), c.want);
        // A second store reads the file, which shows that the saturated value was saved and not
        // just held in memory.
        GameData reloaded(dir.Path());
        EXPECT_EQ(reloaded.Currency(), c.want);
    }
}

}
}
