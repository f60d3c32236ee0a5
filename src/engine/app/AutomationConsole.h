#pragma once
#include "engine/app/ConsoleArgs.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

class Application;
class SceneObject;

// Drives a headless game from a script, one command per line; how tests, the bot and benchmarks
// check the real program. Layers add their own commands and `state` sections at start-up.
class AutomationConsole {
public:
    using Command = std::function<void(const ConsoleArgs&)>;
    using StateSection = std::function<void(nlohmann::ordered_json& section)>;

    // Told of every line that ran to its end, except those that only run frames or end the
    // script (frames, seconds, wait, quit), take pictures (screenshot) or press keys (key: the
    // device input tells of those itself). A recording keeps them; a replay runs them again.
    class LineSink {
    public:
        virtual ~LineSink() = default;
        virtual void CommandRan(std::string_view line) = 0;
    };

    AutomationConsole(Application& app, std::ostream& out);

    void AddCommand(std::string name, std::string usage, Command command);
    // Sections are printed in the order they were added; a writer that leaves its section null
    // prints null (e.g. `player` before a player exists).
    void AddStateSection(std::string name, StateSection section);

    // From now on the script stops before its next frame once `signal` holds a signal's number
    // (set by the process's handler): Run prints an error line and returns 128 + that number.
    void StopOnSignal(const std::atomic<int>& signal) { signal_ = &signal; }

    // Runs the script to its end or its first error. 0 when it ran through or met `quit`;
    // 2 after printing one error line on `err`; 128 + the signal's number when stopped by one.
    int Run(std::istream& script, std::ostream& err);
    // Runs one line as a script would; a ConsoleError (or another exception) when it fails.
    void Execute(std::string line);
    void SetLineSink(LineSink* sink) { sink_ = sink; }

    // The console's error line: {"error":message,"line":line}, whatever bytes the message holds.
    static std::string ErrorLine(const std::string& message, int line);

    // The one object at path (see docs/console.md); a ConsoleError when none or several match.
    SceneObject& FindObject(const std::string& path);

    // The output stream commands print their lines on.
    std::ostream& Out() { return out_; }
    Application& App() { return app_; }

private:
    struct Entry {
        std::string name;
        std::string usage;
        Command command;
    };
    struct Section {
        std::string name;
        StateSection write;
    };

    struct Interrupted {};

    void AddBuiltins();
    // One frame, unless a signal came: then Interrupted.
    void Frame();
    // Prints the error line of a stop by signal; the exit code.
    int Stopped(std::ostream& err, int line);
    const Entry* FindCommand(const std::string& name) const;
    void PrintState();
    void PrintObject(const std::string& path);
    void Wait(const std::string& path, double seconds);

    Application& app_;
    std::ostream& out_;
    std::vector<Entry> commands_;
    std::vector<Section> sections_;
    bool quit_ = false;
    const std::atomic<int>* signal_ = nullptr;
    LineSink* sink_ = nullptr;
};

}
