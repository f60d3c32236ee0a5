/*
 * Checks the localization tables against each other and against what the game shows. One test
 * compares the keys of each language with the English ones in both directions. The other runs the
 * game once per language and screen, has it list its visible labels with the texts command, and
 * looks each up among the texts of that language. Both sides of that lookup pass through Words, so
 * that a filled-in number does not hide a match.
 */
#include "e2e/Korvan.h"
#include "support/FileText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// Read from the source tree, so the result does not depend on the directory the test is started
// in.
const std::filesystem::path kTables = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "localization";

// The languages come from the file names, so a new .json table joins both tests by itself. They
// are sorted because directory_iterator gives no fixed order.
std::vector<std::string> Languages() {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(kTables)) {
        if (entry.path().extension() == ".json") languages.push_back(entry.path().stem().string());
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

Json Tables(const std::string& language) {
    return Json::parse(Korvan::Testing::ReadText(kTables / (language + ".json")));
}

// The words of a text: its runs of letters, one blank between them. Numbers, signs, units' slashes
// and a format's "{0}" drop out, so "DAY {0}" and "DAY 3", "{0:F0} km/h" and "88 km/h" agree.
std::string Words(const std::string& text) {
    // `words` is the result so far and `word` the run of letters being read. "{0:F0} km/h" skips
    // the braces with the F inside them, then reads "kmh", the same as "88 km/h" gives.
    std::string words, word;
    bool inPlaceholder = false;
    auto flush = [&] {
        if (word.empty()) return;
        if (!words.empty()) words += ' ';
        words += word;
        word.clear();
    };
    // The unsigned type matters: std::isalpha is undefined for negative values, which bytes of
    // 0x80 and above would be where char is signed.
    for (unsigned char c : text) {
        if (c == '{') inPlaceholder = true;
        if (inPlaceholder) {
            if (c == '}') inPlaceholder = false;
            flush();
            continue;
        }
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as letters, so
        // accented or non-Latin words are not cut apart.
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(c);
        } else if (c != '/') {
            flush();
        }
    }
    // A text that ends in a letter still has its last word pending here.
    flush();
    return words;
}

// Texts of all tables go into one set, so a label matches whichever table it came from.
std::set<std::string> TableWords(const Json& tables) {
    std::set<std::string> out;
    for (const auto& [table, entries] : tables.items()) {
        for (const auto& [key, text] : entries.items()) out.insert(Words(text.get<std::string>()));
    }
    return out;
}

// Screens to look at, each a fresh run: the flags and the script that reaches it.
struct Screen {
    // Shown in the trace when a check fails.
    const char* name;
    std::vector<std::string> flags;
    std::string script;
};

// A first start opens the daily reward over the main menu.
const std::string kMenu = "wait DailyRewardView 10\nframes 2\n";
// Has to stay below kMenu and above kScreens: objects in one source file are initialised in the
// order they are defined, and each of these is built from the one before.
const std::string kPastReward = kMenu + "click DailyRewardView/Back\nwait MainMenuView 10\nframes 2\n";

// The menu screens click their way past the daily reward first; those with a mode flag start
// without those clicks. A script may call texts several times, and each printed line is checked.
const Screen kScreens[] = {
    {"loading", {}, "texts\n"},
    {"daily reward and main menu", {}, kMenu + "texts\nclick DailyRewardView/Back\nwait MainMenuView 10\nframes 2\ntexts\n"},
    {"game types", {}, kPastReward + "click MainMenuView/GameButton\nframes 2\ntexts\nclick ModeSelect/Single\nframes 2\ntexts\n"},
    {"garage", {}, kPastReward + "click MainMenuView/GarageButton\nframes 2\ntexts\n"},
    {"showroom", {}, kPastReward + "click MainMenuView/ShowroomButton\nframes 2\ntexts\n"},
    {"settings", {}, kPastReward + "click MainMenuView/SettingsButton\nframes 2\ntexts\n"},
    {"lucky wheel", {}, kPastReward + "click MainMenuView/LuckyWheelButton\nframes 2\ntexts\n"},
    {"one-way run and pause", {"--mode", "one-way"}, "frames 2\ntexts\nframes 400\ntexts\nclick PauseButton\nframes 2\ntexts\n"},
    {"time attack", {"--mode", "time-attack"}, "frames 400\ntexts\n"},
    {"bomb attack", {"--mode", "bomb-attack"}, "frames 400\ntexts\n"},
    {"duel", {"--mode", "duel"}, "frames 400\ntexts\n"},
    {"game over and its ad", {"--mode", "one-way", "--seed", "3"},
     "ads duration 30\nwait GameOverMenuView 120\nframes 2\ntexts\nclick GameOverMenuView/Continue\nframes 2\ntexts\n"},
};

}

TEST(Translations, EveryLanguageHasEveryEntry) {
    const Json english = Tables("en");
    for (const std::string& language : Languages()) {
        SCOPED_TRACE(language);
        const Json tables = Tables(language);
        for (const auto& [table, entries] : english.items()) {
            // Fatal, because operator[] on a const Json with a missing key is undefined and the
            // next line uses it.
            ASSERT_TRUE(tables.contains(table)) << table;
            for (const auto& [key, text] : entries.items()) EXPECT_TRUE(tables[table].contains(key)) << table << "/" << key;
        }
        for (const auto& [table, entries] : tables.items()) {
            for (const auto& [key, text] : entries.items()) {
                // The table is looked up first for the same reason: && stops before english[table]
                // when English has no such table.
                EXPECT_TRUE(english.contains(table) && english[table].contains(key)) << table << "/" << key << " only here";
            }
        }
    }
}

// A label written into the code instead of the tables stays English in every language: each label
// a player can see, on every screen, must be a text of the tables of the language it runs in.
TEST(Translations, EveryShownTextComesFromTheTablesOfItsLanguage) {
    for (const std::string& language : Languages()) {
        const std::set<std::string> known = TableWords(Tables(language));
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(language + ": " + screen.name);
            TempDir data;
            // The date is fixed so that the screens do not change with the day the test is run.
            std::vector<std::string> args = {"--headless", "--lang", language, "--data-dir", data.Path().string(),
                                             "--log-level", "error", "--date", "2026-03-02", "--script", "-"};
            args.insert(args.end(), screen.flags.begin(), screen.flags.end());
            const RunResult r = RunKorvan(args, screen.script);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            for (const std::string& line : Lines(r.out)) {
                const Json shown = Json::parse(line);
                for (const Json& label : shown["texts"]) {
                    const std::string words = Words(label["text"].get<std::string>());
                    // A label without letters, such as a bare number, has no words to translate
                    // and passes.
                    EXPECT_TRUE(words.empty() || known.count(words))
                        << label["path"].get<std::string>() << " shows \"" << label["text"].get<std::string>()
                        << "\", which is no text of the " << language << " tables";
                }
            }
        }
    }
}
