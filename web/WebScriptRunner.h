#pragma once
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Korvan::Engine {
class Application;
class AutomationConsole;
}

namespace Korvan::Web {

// Runs automation console scripts in the page, where nothing may block: `frames`, `seconds` and
// `wait` advance one game frame per animation frame, so the page draws every frame and stays
// responsive (touch events reach the game between them); every other command runs as the desktop's
// console runs it. Lines may be added at any time (the page's korvan.console()).
class WebScriptRunner final {
public:
    WebScriptRunner(Engine::Application& app, Engine::AutomationConsole& console, std::ostream& err);

    // Adds text, one command per line (the last needs no newline), after what is queued.
    void Add(std::string_view text);
    // What this animation frame asks: commands until one needs a game frame, and that frame.
    // Returns true while there is work left.
    bool Step();
    // The script's end so far: 0 while it runs or ran through or met `quit`, 2 after an error
    // (the rest of the queue is dropped, as the desktop's console stops at its first error; lines
    // added after that start afresh).
    int ExitCode() const { return exitCode_; }
    bool Busy() const { return !lines_.empty() || frames_ > 0 || until_ >= 0 || !waitPath_.empty(); }

private:
    // Starts one line: a frame command becomes pending work; anything else runs now.
    void Start(const std::string& line);
    void RunCommand(const std::string& line);
    // Advances the pending frame command by one frame; false when it is done.
    bool Advance();
    void Fail(const std::string& message);
    // Drops the lines after an error, counting them, so that lines added later number on.
    void DropRest();

    Engine::Application& app_;
    Engine::AutomationConsole& console_;
    std::ostream& err_;
    std::deque<std::string> lines_;
    int lineNumber_ = 0;   // of the line that ran last
    long long frames_ = 0;      // frames left of `frames N`
    double until_ = -1;         // unscaled time `seconds` or `wait` runs to, or < 0
    std::string waitPath_;      // the object `wait` waits for
    double waitSeconds_ = 0;
    int exitCode_ = 0;
};

}
