/*
 * Runs the game with a real GL context, has it save screenshots and checks their pixels.
 * RunWindowed sets up the environment and the common flags, and SKIP_WITHOUT_GL then ends the test
 * early where no context can be made. The drawing tests ask the console for a widget's rectangle
 * in the same run as the screenshot and count pixels inside and around it. The last test covers
 * the opposite case, where a headless run must refuse to take a screenshot.
 */
#include "e2e/Korvan.h"
#include "e2e/Picture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

using namespace KorvanE2E;

namespace {

// The windowed game under SDL's offscreen driver: a GL context with no display, as in CI.
RunResult RunWindowed(const TempDir& data, std::vector<std::string> extra, const std::string& input = "") {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // In a sanitizer build, Mesa's software driver keeps a few allocations of its compiler for good;
    // they are not the game's, so the leak check is off for windowed runs only.
    const char* old = std::getenv("ASAN_OPTIONS");
    // A copy, since the setenv below may invalidate the pointer from getenv; it is also what the
    // end of the function restores.
    const std::string saved = old ? old : "";
    setenv("ASAN_OPTIONS", (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
    std::vector<std::string> args = {"--seed", "5", "--data-dir", data.Path().string(), "--log-level", "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult result = RunKorvan(args, input);
    if (old) {
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
    return result;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on. It uses its argument several times, so pass a
// variable and not a call.
#define SKIP_WITHOUT_GL(r)                                                                         \
    if ((r).exitCode == 1 && (r).err.find("cannot open the game window") != std::string::npos) { \
        GTEST_SKIP() << "no GL 3.3 context on this machine: " << (r).err;                         \
    }

}

TEST(Windowed, ScreenshotAfterFramesShowsSkyAboveAndTheRoadBelow) {
    TempDir data;
    const auto file = data.Path() / "shot.png";
    const RunResult r = RunWindowed(data, {"--mode", "one-way", "--frames", "10", "--screenshot", file.string()});
    // Comes before the exit code check, which would otherwise report a machine without GL as a
    // failure.
    SKIP_WITHOUT_GL(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture picture = LoadPicture(file);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);

    int distinct = 0, roadLike = 0, roadSamples = 0, skyLike = 0, skySamples = 0;
    const unsigned char* first = picture.At(0, 0);
    // Every eighth pixel in both directions is enough: 160 by 90 samples of a 1280x720 picture.
    for (int y = 0; y < picture.height; y += 8) {
        for (int x = 0; x < picture.width; x += 8) {
            const unsigned char* p = picture.At(x, y);
            // Counts samples whose channels differ from the top left pixel by more than 30 in
            // total; a frame of one colour would give 0.
            distinct += std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 30;
            // Grey means the channels lie within 24 of each other and red stays below 170, so
            // (100, 105, 110) counts and white does not.
            const bool grey = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 24 && p[0] < 170;
            const bool blue = p[2] > p[0] + 20 && p[2] > 150;
            // The middle of the lower quarter is asphalt; the top quarter is sky.
            if (y > picture.height * 3 / 4 && x > picture.width * 2 / 5 && x < picture.width * 3 / 5) {
                // At 1280x720 this is y above 540 and x between 512 and 768, which gives 22 rows
                // of 31 samples, 682 in all.
                ++roadSamples;
                roadLike += grey;
            }
            if (y < picture.height / 4) {
                ++skySamples;
                skyLike += blue;
            }
        }
    }
    EXPECT_GT(distinct, 1000) << "the frame is not blank";
    // Multiplied before dividing, as 7 / 10 alone is 0 in integers. With 682 samples more than 477
    // must be grey.
    EXPECT_GT(roadLike, roadSamples * 7 / 10) << "the road fills the bottom of the view";
    EXPECT_GT(skyLike, skySamples * 9 / 10) << "sky above";
}

TEST(Windowed, ConsoleScreenshotTakesTheWindowAtItsSize) {
    TempDir data;
    // The test does not create the "nested" directory, so the picture can only be there if the
    // game makes it.
    const auto file = data.Path() / "nested" / "console.png";
    const RunResult r = RunWindowed(data, {"--size", "640x360", "--script", "-"},
                                    "frames 3\nscreenshot " + file.string() + "\nquit\n");
    SKIP_WITHOUT_GL(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture picture = LoadPicture(file);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 360);
}

TEST(Windowed, TheCountdownsDigitsAreDrawnInsideTheirLabel) {
    TempDir data;
    const auto three = data.Path() / "three.png", two = data.Path() / "two.png";
    // The car is held while the countdown runs, so between the two pictures little but the digit changes.
    const RunResult r = RunWindowed(data, {"--mode", "one-way", "--script", "-"},
                                    "frames 50\nget CountDown\nscreenshot " + three.string() + "\nframes 25\nget CountDown\nscreenshot " +
                                        two.string() + "\nquit\n");
    SKIP_WITHOUT_GL(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    // One line from each get command; screenshot and quit print nothing here.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const nlohmann::json before = nlohmann::json::parse(lines[0])["behaviours"][1];
    const nlohmann::json after = nlohmann::json::parse(lines[1])["behaviours"][1];
    ASSERT_EQ(before["type"], "Text");
    EXPECT_EQ(before["text"], "3");
    EXPECT_EQ(after["text"], "2");
    // The rectangle is used directly as pixel coordinates of the picture, with y growing downward.
    const int x = before["rect"]["x"], y = before["rect"]["y"], w = before["rect"]["width"], h = before["rect"]["height"];
    const Picture a = LoadPicture(three), b = LoadPicture(two);
    // With equal sizes, a position within the first picture is also valid in the second.
    ASSERT_TRUE(a.width > 0 && a.width == b.width && a.height == b.height);
    // A digit's pixel: pure white (the HUD's text colour) in one picture and not in the other.
    const auto white = [](const unsigned char* p) { return p[0] >= 250 && p[1] >= 250 && p[2] >= 250; };
    int inside = 0, around = 0;
    constexpr int kBand = 40;  // px around the label that its digits must not reach
    // The label and its band are clamped to the picture, so At is not asked for a pixel outside
    // it.
    for (int py = std::max(0, y - kBand); py < std::min(a.height, y + h + kBand); ++py) {
        for (int px = std::max(0, x - kBand); px < std::min(a.width, x + w + kBand); ++px) {
            // White in both pictures or in neither is skipped, so white scenery that stays in
            // place does not count as part of a digit.
            if (white(a.At(px, py)) == white(b.At(px, py))) continue;
            // The right and bottom edges are exclusive: a label at x 100 and 50 wide covers
            // columns 100 to 149.
            const bool in = px >= x && px < x + w && py >= y && py < y + h;
            (in ? inside : around)++;
        }
    }
    EXPECT_GT(inside, 1000) << "140 px digits";
    EXPECT_EQ(around, 0) << "nothing of them outside their rectangle";
}

TEST(Windowed, ThePauseButtonsIconIsDrawnInsideTheButton) {
    TempDir data;
    const auto file = data.Path() / "pause.png";
    const RunResult r = RunWindowed(data, {"--mode", "one-way", "--script", "-"}, "frames 3\nget PauseButton\nscreenshot " + file.string() + "\nquit\n");
    SKIP_WITHOUT_GL(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    // Only the get command prints a line.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const nlohmann::json rect = nlohmann::json::parse(lines[0])["behaviours"][0]["rect"];
    const int x = rect["x"], y = rect["y"], w = rect["width"], h = rect["height"];
    const Picture picture = LoadPicture(file);
    ASSERT_GT(picture.width, x + w);
    // The icon is white on the button's dark face; nothing around the button is.
    const auto white = [](const unsigned char* p) { return p[0] >= 240 && p[1] >= 240 && p[2] >= 240; };
    int inside = 0, around = 0;
    constexpr int kBand = 10;  // px
    for (int py = std::max(0, y - kBand); py < std::min(picture.height, y + h + kBand); ++py) {
        for (int px = std::max(0, x - kBand); px < std::min(picture.width, x + w + kBand); ++px) {
            // There is a single picture here, so each white pixel counts, and white scenery within
            // the band would count as well.
            if (!white(picture.At(px, py))) continue;
            const bool in = px >= x && px < x + w && py >= y && py < y + h;
            (in ? inside : around)++;
        }
    }
    EXPECT_GT(inside, 400) << "two bars of a 96 px button";
    EXPECT_EQ(around, 0);
    // The face shows round the icon: its corners are not white.
    EXPECT_FALSE(white(picture.At(x + 3, y + 3)));
    // The mirror of the corner above: the last column is x + w - 1, and three pixels in from it is
    // x + w - 4.
    EXPECT_FALSE(white(picture.At(x + w - 4, y + h - 4)));
}

TEST(Windowed, HeadlessHasNoScreenshotToTake) {
    TempDir data;
    // With the offscreen driver set, a missing display cannot be why the command fails.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const RunResult r = RunKorvan({"--headless", "--data-dir", data.Path().string(), "--log-level", "error", "--script", "-"},
                                  "screenshot " + (data.Path() / "x.png").string() + "\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
    // The refused command must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "x.png"));
    // The same refusal for the command line flag, this time with no script involved.
    const RunResult both = RunKorvan({"--headless", "--screenshot", "y.png", "--data-dir", data.Path().string()});
    EXPECT_EQ(both.exitCode, 2) << "a screenshot needs a window";
}
