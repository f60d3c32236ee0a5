/*
 * Draws the menu panels in an offscreen window, saves a picture of each and looks for the
 * caption's white pixels where the game says the caption is. For each window size one process
 * walks through kShots, going back to the main menu between panels. Its output holds one get line
 * per shot, so line i, picture i and kShots[i] belong together. The pictures are read back after
 * the process has ended.
 */
#include "e2e/Korvan.h"
#include "e2e/Picture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

struct Shot {
    const char* name;
    const char* steps;  // from the main menu
    const char* label;  // a caption of the panel, drawn in white
};

// The order is free, but each entry must start from the main menu, show its panel and name a label
// for which get prints one line.
const Shot kShots[] = {
    {"main", "", "MainMenuView/GameButton/Label"},
    {"play", "click MainMenuView/GameButton\nframes 2\n", "ModeSelect/Single/Label"},
    {"gametypes", "click MainMenuView/GameButton\nframes 1\nclick ModeSelect/Single\nframes 2\n", "GameType/OneWay/Label"},
    {"garage", "click MainMenuView/GarageButton\nframes 2\n", "GarageMenuView/Select/Label"},
    {"showroom", "click MainMenuView/ShowroomButton\nframes 2\n", "CarShowroomMenuView/TestDrive/Label"},
    {"settings", "click MainMenuView/SettingsButton\nframes 2\n", "SettingsMenu/CloseButton/Label"},
};

}

// Each panel drawn in a window, at 16:9 and upright on a phone: a picture that is not blank, with
// the panel's caption drawn inside its widget (where the layout test measured it to fit).
TEST(MenuScreenshots, EveryPanelIsDrawnWithItsCaptionsInPlace) {
    // These are set in the test's own environment so that the game process inherits them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* old = std::getenv("ASAN_OPTIONS");
    // Copied because a later setenv may invalidate the pointer from getenv. After that, old serves
    // just to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    // Options already given are kept: "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0".
    setenv("ASAN_OPTIONS", (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
    for (const char* size : {"1280x720", "540x960"}) {
        SCOPED_TRACE(size);
        TempDir data;
        std::string script;
        for (const Shot& shot : kShots) {
            // Each picture from a fresh main menu: Esc leaves whichever panel is open.
            script += std::string("wait MainMenuView 20\nframes 3\n") + shot.steps + "get " + shot.label + "\nscreenshot " +
                      (data.Path() / (std::string(shot.name) + ".png")).string() + "\n";
            // The main entry opens no panel, so it has nothing to leave. A frame passes between
            // key down and key up, so the game sees the key held.
            if (*shot.steps) script += "key escape down\nframes 1\nkey escape up\nframes 2\n";
        }
        std::vector<std::string> args = {"--size", size, "--seed", "5", "--data-dir", data.Path().string(), "--log-level", "error",
                                         "--quality", "low", "--script", "-"};
        const auto today = SettleRewards(data);
        args.insert(args.end(), today.begin(), today.end());
        const RunResult r = RunKorvan(args, script + "quit\n");
        // A machine that cannot open a window skips the test instead of failing it; other failures
        // reach the assert below.
        if (r.exitCode == 1 && r.err.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), std::size(kShots));
        for (std::size_t i = 0; i < std::size(kShots); ++i) {
            SCOPED_TRACE(kShots[i].name);
            const Picture picture = LoadPicture(data.Path() / (std::string(kShots[i].name) + ".png"));
            // An unreadable picture has width 0 and no pixels, so this must come before the first
            // call of At.
            ASSERT_GT(picture.width, 0);
            const Json label = Json::parse(lines[i]);
            const Json rect = label["behaviours"][0]["rect"];
            const int x = rect["x"], y = rect["y"], w = rect["width"], h = rect["height"];
            int white = 0, distinct = 0;
            const unsigned char* corner = picture.At(0, 0);
            for (int py = 0; py < picture.height; py += 4) {
                for (int px = 0; px < picture.width; px += 4) {
                    const unsigned char* p = picture.At(px, py);
                    // Adds 1 when the three channel differences from the top-left pixel sum to
                    // more than 30. One pixel in 16 is sampled: 320 x 180 = 57600 at 1280x720, of
                    // which more than 500 must differ.
                    distinct += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 30;
                }
            }
            // The rectangle is cut to the picture so that At stays within the pixels. A caption
            // wholly outside leaves nothing to count, and the check on white fails.
            for (int py = std::max(0, y); py < std::min(picture.height, y + h); ++py) {
                for (int px = std::max(0, x); px < std::min(picture.width, x + w); ++px) {
                    const unsigned char* p = picture.At(px, py);
                    white += p[0] >= 235 && p[1] >= 235 && p[2] >= 235;
                }
            }
            EXPECT_GT(distinct, 500) << "the picture is not blank";
            EXPECT_GT(white, 40) << "the caption is drawn inside " << kShots[i].label;
        }
    }
    if (old) {
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
}
