#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// The first behaviour of type on the object line.
Json Behaviour(const std::string& line, const std::string& type) {
    const Json object = Json::parse(line);
    for (const Json& b : object["behaviours"]) {
        if (b["type"] == type) return b;
    }
    return nullptr;
}

}

TEST(Keys, WorkTheHudsButtonsAsFingersWould) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--seed", "3", "--mode", "one-way", "--data-dir", data.Path().string(),
                                   "--log-level", "error", "--script", "-"},
                                  "frames 240\n"  // past the countdown
                                  "key space down\nkey h down\nframes 2\nget NitroButton\nget HornButton\n"
                                  "key space up\nkey h up\nframes 1\nget NitroButton\n"
                                  "key escape down\nframes 1\nkey escape up\nframes 1\nget PauseMenuView\nstate\n"
                                  "key p down\nframes 1\nkey p up\nframes 1\nget PauseMenuView\n"
                                  "key jump down\n");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out << r.err;
    EXPECT_EQ(Behaviour(lines[0], "HoldButton")["isPressed"], true) << "Space holds nitro";
    EXPECT_EQ(Behaviour(lines[1], "HoldButton")["isPressed"], true) << "H holds the horn";
    EXPECT_EQ(Behaviour(lines[2], "HoldButton")["isPressed"], false) << "letting go lets go";
    EXPECT_EQ(Json::parse(lines[3])["active"], true) << "Esc pauses";
    EXPECT_EQ(Json::parse(lines[4])["timeScale"], 0.0);
    EXPECT_EQ(Json::parse(lines[5])["active"], false) << "P, on the pause menu, goes on";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no key named 'jump'"), std::string::npos) << r.err;
}
