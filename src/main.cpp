#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

using namespace Korvan::Engine;

int main(int argc, char** argv) {
    CLI::App cli{"Korvan: an arcade highway driving game"};
    cli.set_version_flag("--version", std::string("korvan ") + KORVAN_VERSION);

    bool headless = false;
    int frames = 0;
    int fps = 60;
    std::uint64_t seed = 1;
    std::string logLevel = "info";
    std::string dataDir;
    std::string assetsDir;
    std::string script;
    cli.add_flag("--headless", headless, "Run without a window, audio device or pacing");
    cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::Range(0, 2147483647));
    cli.add_option("--fps", fps, "Headless frame rate (fixed frame time 1/N s)")->check(CLI::Range(1, 100000));
    cli.add_option("--seed", seed, "Seed of the shared random generator");
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--data-dir", dataDir, "Directory of the saved records and preferences");
    cli.add_option("--assets", assetsDir, "Directory of the game's assets");
    cli.add_option("--script", script, "Run the automation console script FILE (- reads standard input)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "korvan: %s (see --help)\n", e.what());
        return 2;
    }

    Log::Level level = Log::Level::Info;
    Log::ParseLevel(logLevel, level);
    Log::SetLevel(level);
    if (!dataDir.empty()) Paths::SetDataDir(dataDir);
    if (!assetsDir.empty()) Paths::SetAssetsDir(assetsDir);
    Random::Seed(seed);
    Log::Info("korvan {} (seed {})", KORVAN_VERSION, seed);
    return 0;
}
