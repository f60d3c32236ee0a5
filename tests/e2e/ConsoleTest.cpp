/*
 * Starts the real program with flags or scripts and checks its exit code, standard output and
 * standard error. The CommandLine tests pass flags straight to RunKorvan. Most Console tests go
 * through RunScript, which adds headless mode, a script on standard input and a data directory
 * shared by all its calls. A good script prints JSON lines for the commands that report something;
 * a faulty one leaves a single JSON line on standard error and exit code 2. Tests that need files
 * or a directory of their own make a TempDir.
 */
#include "e2e/Korvan.h"
#include "support/FileText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace KorvanE2E;
using namespace std::string_literals;
using Json = nlohmann::json;

namespace {

// Runs one console script and returns what the program printed. The arguments in extra come last,
// after the shared ones, so a test can add flags such as --fps 20.
RunResult RunScript(const std::string& script, std::vector<std::string> extra = {}) {
    static TempDir data;  // the console tests never look at saved files
    // Set up once, on the first call, and after data, which it needs. Every later call passes the
    // same arguments, so runs can be compared with each other.
    static const std::vector<std::string> today = SettleRewards(data);
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string(),
                                     "--log-level", "error"};
    args.insert(args.end(), today.begin(), today.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args, script);
}

}

TEST(CommandLine, HelpListsEveryFlagAndVersionPrints) {
    const RunResult help = RunKorvan({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--fps", "--seed", "--log-level", "--data-dir",
                             "--assets", "--script", "--version"}) {
        // A plain search for the flag's text, so the wording and layout of the help may change
        // freely.
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    const RunResult version = RunKorvan({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("korvan "), std::string::npos);
}

TEST(CommandLine, BadFlagsGiveOneLineAndExit2) {
    // Several of these would slip through a lenient number parser: strtoull takes +5 and wraps -1,
    // and 1e3 is a valid floating-point number. 18446744073709551616 is 2^64, one more than 64
    // unsigned bits can hold. The last case would lead out of a folder if the language name were
    // used as a path.
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"}, {"--fps", "2"}, {"--seed", "abc"}, {"--seed", "-1"}, {"--seed", "18446744073709551616"},
        {"--seed", "+5"}, {"--seed", "1e3"}, {"--frames", "-1"}, {"--bogus"}, {"--log-level", "loud"},
        {"--fps"},
        {"--lang", "xx"}, {"--lang", "../en"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> withHeadless = args;
        // Put in front, not at the end: behind the lone --fps it would stand where the missing
        // value belongs, and that case would test something else.
        withHeadless.insert(withHeadless.begin(), "--headless");
        const RunResult r = RunKorvan(withHeadless);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(CommandLine, AnUnusableDataDirOrScriptSaysWhatAndWhyInOneLine) {
    TempDir data;
    Korvan::Testing::WriteText(data.Path() / "file", "a file where a folder would go");
    // The path leads through an ordinary file, so the directory cannot be created whatever rights
    // the test runs with.
    const RunResult dir = RunKorvan({"--headless", "--frames", "1", "--data-dir", (data.Path() / "file" / "korvan").string()});
    EXPECT_EQ(dir.exitCode, 2);
    ASSERT_EQ(Lines(dir.err).size(), 1u) << dir.err;
    EXPECT_NE(dir.err.find("cannot create the data directory"), std::string::npos) << dir.err;

    const std::string missing = (data.Path() / "no-such-script").string();
    const RunResult script =
        RunKorvan({"--headless", "--data-dir", data.Path().string(), "--log-level", "error", "--script", missing});
    EXPECT_EQ(script.exitCode, 2);
    ASSERT_EQ(Lines(script.err).size(), 1u) << script.err;
    // The message must carry both the path as given and the system's reason, so the user can see
    // which file was meant.
    EXPECT_NE(script.err.find(missing), std::string::npos) << script.err;
    EXPECT_NE(script.err.find("No such file or directory"), std::string::npos) << script.err;
}

TEST(CommandLine, AWindowSizeOutOfRangeNamesTheLimits) {
    // Run without --headless. On a machine with no display, exit code 2 instead of 1 also shows
    // that the size is checked before the display is.
    const RunResult r = RunKorvan({"--size", "0x0"});
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("from 64 to 16384"), std::string::npos) << r.err;
}

// Without a display SDL would try every driver and open a window nobody sees.
TEST(CommandLine, AWindowWithNoDisplaySaysSoAndExits1) {
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        // The value is copied into a string before unsetenv, as the pointer from getenv need not
        // stay valid afterwards. Variables that were not set are not recorded and so stay unset.
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    TempDir data;
    const RunResult r = RunKorvan({"--frames", "1", "--data-dir", data.Path().string(), "--log-level", "error"});
    // The child inherits this process's environment, which is why it was changed here. It is
    // restored before the first assertion, since a fatal one would leave the test and pass the
    // change on to later tests.
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(CommandLine, HeadlessRunsAFixedNumberOfFrames) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--frames", "120", "--data-dir", data.Path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The same summary as --seconds, so a newcomer sees that it ran.
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    const Json summary = Json::parse(Lines(r.out)[0]);
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["hash"].get<std::string>().size(), 16u);
    // The counterpart to the rejected --lang values above: a language that exists is accepted and
    // the run ends normally.
    const RunResult german = RunKorvan({"--headless", "--frames", "5", "--lang", "de", "--data-dir", data.Path().string()});
    EXPECT_EQ(german.exitCode, 0) << german.err;
}

TEST(Console, StateAdvancesByFramesAndSeconds) {
    const RunResult r = RunScript(
        "wait MainMenuView\n"
        "state\n"
        "frames 30   # half a second at 60 fps\n"
        "state\n"
        "\n"
        "seconds 1\n"
        "state\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    // Three state commands, three lines: the blank line and the comment after frames 30 must
    // neither print nor fail.
    ASSERT_EQ(lines.size(), 3u);
    const Json a = Json::parse(lines[0]), b = Json::parse(lines[1]), c = Json::parse(lines[2]);
    EXPECT_EQ(a["scene"], "Menu");
    // Differences are compared, not absolute values, because wait runs as many frames as the menu
    // takes to appear.
    EXPECT_EQ(b["frame"].get<int>() - a["frame"].get<int>(), 30);
    EXPECT_NEAR(b["time"].get<double>() - a["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(c["frame"].get<int>() - b["frame"].get<int>(), 60);
    EXPECT_NEAR(c["gameTime"].get<double>() - b["gameTime"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(c["timeScale"], 1);
    // Keys in a fixed order.
    const std::vector<std::string> keys = {"frame", "time", "gameTime", "timeScale", "scene"};
    // Position of the key before. Each key must be found no earlier than that, which proves the
    // order. The quotes in the search keep "time" from matching inside gameTime or timeScale.
    std::size_t at = 0;
    for (const auto& key : keys) {
        const auto found = lines[0].find("\"" + key + "\"");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GE(found, at) << key;
        at = found;
    }
}

TEST(Console, FpsSetsTheHeadlessFrameTime) {
    const RunResult r = RunScript("frames 10\nstate\n", {"--fps", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 10 frames at 20 a second are 0.5 s; at the usual 60 they would be about 0.17.
    EXPECT_NEAR(Json::parse(Lines(r.out).at(0))["time"].get<double>(), 0.5, 1e-6);
}

TEST(Console, GetAndWaitFindObjectsByPathSuffix) {
    // The name alone is enough to find MenuCanvas/MainMenuView, because it is the end of that
    // path. The state after quit must not run, so get's line is the only one.
    const RunResult r = RunScript("wait MainMenuView 1\nget MainMenuView\nquit\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u);  // nothing after quit
    const Json object = Json::parse(lines[0]);
    EXPECT_EQ(object["name"], "MainMenuView");
    EXPECT_EQ(object["path"], "MenuCanvas/MainMenuView");
    EXPECT_EQ(object["active"], true);
    EXPECT_TRUE(object["position"].contains("z"));
    bool hasView = false;
    // One match among the object's behaviours is enough, wherever it stands in the list.
    for (const auto& b : object["behaviours"]) hasView |= b["type"] == "MainMenuView";
    EXPECT_TRUE(hasView) << lines[0];
}

TEST(Console, EveryErrorPrintsOneJsonLineWithItsLineAndExits2) {
    struct Case { std::string script; int line; std::string fragment; };
    const Case cases[] = {
        {"frames 1\nfly\n", 2, "unknown command"},
        {"get MainMenuView\n", 1, "no object"},  // the first frames belong to the loading scene
        {"frames x\n", 1, "not a whole number"},
        {"frames -3\n", 1, "0 or more"},
        {"seconds\n", 1, "usage"},
        {"state extra\n", 1, "usage"},
        {"# comment\nget NoSuchObject\n", 2, "no object"},
        {"wait NoSuchObject 0.5\n", 1, "did not become active"},
        {"wait Startup abc\n", 1, "not a number"},
        {"wait MainMenuView\nget Camera/NoSuchChild\n", 2, "no object"},
        {"seconds nan\n", 1, "not a number"},
        {"pad jump down\n", 1, "no controller button or axis named 'jump'"},
        {"pad a sideways\n", 1, "down or up"},
        {"pad left-x 1.5\n", 1, "-1 to 1"},
        {"pad trigger-right -0.5\n", 1, "0 to 1"},
        {"pad start\n", 1, "usage"},
        // Bytes that are not UTF-8 still give one JSON line, and a NUL is no end of the line.
        {"\xff\n", 1, "unknown command"},
        {"frames 1\nget \xc3\x28\xa0\n", 2, "no object"},
        {"frames 1\0 junk\n"s, 1, "NUL"},
        {"\0\n"s, 1, "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = RunScript(c.script);
        EXPECT_EQ(r.exitCode, 2);
        const auto errLines = Lines(r.err);
        ASSERT_EQ(errLines.size(), 1u) << r.err;
        // Parsing is a check in itself: the library throws on text that is not valid UTF-8, so
        // stray bytes echoed as they came would fail here.
        const Json error = Json::parse(errLines[0]);
        EXPECT_EQ(error["line"], c.line);
        EXPECT_NE(error["error"].get<std::string>().find(c.fragment), std::string::npos) << errLines[0];
    }
}

TEST(Console, ScriptFromAFileAndAMissingFile) {
    TempDir dir;
    const auto path = dir.Path() / "run.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(path) << "frames 2\nstate\n";
    const RunResult ok = RunKorvan({"--headless", "--script", path.string(), "--data-dir", dir.Path().string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // Frames count from 0 at launch, so after two of them the state reports 2.
    EXPECT_EQ(Json::parse(Lines(ok.out).at(0))["frame"], 2);
    const RunResult missing =
        RunKorvan({"--headless", "--script", (dir.Path() / "nope.txt").string(), "--data-dir", dir.Path().string()});
    EXPECT_EQ(missing.exitCode, 2);
    // A directory opens but reads nothing: not an empty script that ran through.
    const RunResult directory = RunKorvan(
        {"--headless", "--script", dir.Path().string(), "--data-dir", dir.Path().string(), "--log-level", "error"});
    EXPECT_EQ(directory.exitCode, 2);
    ASSERT_EQ(Lines(directory.err).size(), 1u) << directory.err;
    // The whole message is compared, path and reason, not just a fragment as in the other error
    // tests.
    EXPECT_EQ(Json::parse(Lines(directory.err)[0])["error"],
              "cannot read the script file " + dir.Path().string() + ": it is a directory");
    EXPECT_TRUE(directory.out.empty());
}

TEST(Console, ASignalStopsARunningScriptBeforeItsNextFrame) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir data;
        // At 60 frames a second, 100 million frames are about 19 days of game time, so the script
        // is still in its second command when the signal comes.
        const RunResult r = RunKorvanAndSignal(
            {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--log-level", "error"},
            "state\nframes 100000000\nstate\n", signal);
        // The shell convention for a process ended by a signal: 143 for SIGTERM (15) and 130 for
        // SIGINT (2).
        EXPECT_EQ(r.exitCode, 128 + signal) << r.err;
        // Only the first state has printed; the one after frames must never be reached.
        EXPECT_EQ(Lines(r.out).size(), 1u);
        const auto errLines = Lines(r.err);
        ASSERT_EQ(errLines.size(), 1u) << r.err;
        const Json error = Json::parse(errLines[0]);
        EXPECT_EQ(error["line"], 2);
        EXPECT_NE(error["error"].get<std::string>().find("signal"), std::string::npos);
    }
}

TEST(Console, SameSeedAndScriptGiveTheSameRun) {
    const std::string script = "frames 90\nstate\nseconds 2.5\nstate\n";
    const RunResult a = RunScript(script, {"--seed", "7"});
    const RunResult b = RunScript(script, {"--seed", "7"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // The whole output is compared as text, so any difference in a printed value fails, down to
    // the last digit.
    EXPECT_EQ(a.out, b.out);
    // Two empty outputs would be equal as well, so the two state lines are counted.
    EXPECT_EQ(Lines(a.out).size(), 2u);
}

// A plain launch opens the main menu; --mode goes straight into a run.
TEST(Console, ALaunchOpensTheLoadingSceneAndThenTheMenuOrTheRun) {
    struct Case {
        std::vector<std::string> args;
        const char* waitFor;
        const char* scene;
    };
    // The first case adds no arguments and so stands for the plain launch; the second names a
    // mode.
    const Case cases[] = {{{}, "MainMenuView", "Menu"}, {{"--mode", "one-way"}, "Startup", "Game"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // For the menu this gives "state, wait MainMenuView 5, state". The leading std::string is
        // needed because two C strings cannot be joined with +.
        const RunResult r = RunScript(std::string("state\nwait ") + c.waitFor + " 5\nstate\n", c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(Json::parse(lines[0])["scene"], "Loading");
        // The first state comes before any command that runs frames, so it sees frame 0 with the
        // loading scene still open.
        EXPECT_EQ(Json::parse(lines[0])["frame"], 0);
        EXPECT_EQ(Json::parse(lines[1])["scene"], c.scene);
    }
}

// Waits for the run to open and then 3 s more, so the banner's delay has passed when the state is
// read.
TEST(Console, TheGameSceneAsksForTheBanner) {
    // The banner loads after a short delay.
    const RunResult r = RunScript("wait Startup 5\nseconds 3\nstate\n", {"--mode", "one-way"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json state = Json::parse(Lines(r.out).at(0));
    EXPECT_EQ(state["ads"]["bannerVisible"], true) << state["ads"].dump();
}
