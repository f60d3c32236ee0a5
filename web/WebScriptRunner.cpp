/*
 * Turns queued text into console commands, run in step with the game's frames. Add splits text
 * into lines; Step takes them one at a time through Start, which either records a pending frame
 * command or gives the line to the console at once. While something is pending, Step calls Advance
 * and takes no new line. An error from either side sets exit code 2 and empties the queue, with
 * the line count kept going.
 */
#include "WebScriptRunner.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <sstream>
#include <vector>

namespace Korvan::Web {

using Engine::ConsoleArgs;
using Engine::Time;

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}

WebScriptRunner::WebScriptRunner(Engine::Application& app, Engine::AutomationConsole& console, std::ostream& err)
    : app_(app), console_(console), err_(err) {}

void WebScriptRunner::Add(std::string_view text) {
    // Lines added after an error start a new script; their numbers go on from the last ones.
    if (!Busy()) exitCode_ = 0;
    // Blank lines stay in the queue, so numbers match the text: "a\n\nb" queues three lines, while
    // "a\n" queues one.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        lines_.emplace_back(text.substr(start, end - start));
    }
    // The last line needs no newline of its own.
    if (start < text.size()) lines_.emplace_back(text.substr(start));
}

bool WebScriptRunner::Step() {
    for (;;) {
        if (frames_ > 0 || until_ >= 0 || !waitPath_.empty()) {
            if (Advance()) return true;
            continue;
        }
        if (lines_.empty()) return false;
        // The line is moved out before Start, because Start can clear the queue through DropRest.
        const std::string line = std::move(lines_.front());
        lines_.pop_front();
        ++lineNumber_;
        Start(line);
    }
}

void WebScriptRunner::Start(const std::string& raw) {
    std::string line = raw;
    // A '#' cuts the line anywhere, even inside an argument.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) return;
    const std::string name = words.front();
    words.erase(words.begin());
    const ConsoleArgs args(words);
    // The frame commands are taken over only when their arguments are good; otherwise the
    // console itself reports the error, in its own words.
    try {
        // A bad number throws and a negative one fails the test; both fall through to RunCommand.
        if (name == "frames" && args.Count() == 1 && args.Integer(0) >= 0) {
            frames_ = args.Integer(0);
            return;
        }
        if (name == "seconds" && args.Count() == 1 && args.Number(0) >= 0) {
            // The tiny slack keeps rounding in the summed frame times from costing one extra
            // frame.
            until_ = Time::UnscaledTime() + args.Number(0) - 1e-9;
            return;
        }
        if (name == "wait" && (args.Count() == 1 || args.Count() == 2) && (args.Count() == 1 || args.Number(1) >= 0)) {
            waitPath_ = args.Text(0);
            waitSeconds_ = args.Count() == 2 ? args.Number(1) : 60.0;
            until_ = Time::UnscaledTime() + waitSeconds_;
            return;
        }
    } catch (const std::exception&) {
    }
    if (name == "quit" && args.Count() == 0) {
        DropRest();
        return;
    }
    RunCommand(line);
}

void WebScriptRunner::RunCommand(const std::string& line) {
    // The console counts lines itself: blank lines before this one give its error the script's
    // own line number.
    std::istringstream one(std::string(static_cast<std::size_t>(lineNumber_ - 1), '\n') + line);
    if (console_.Run(one, err_) != 0) {
        exitCode_ = 2;
        DropRest();
    }
}

bool WebScriptRunner::Advance() {
    // After `frames 3`, three Steps each run a frame; the fourth finds nothing pending and takes
    // the next line.
    if (frames_ > 0) {
        --frames_;
        app_.RunFrame();
        return true;
    }
    if (!waitPath_.empty()) {
        // The object may not exist yet (a panel built later), so "no object" is not an error here.
        const std::vector<Engine::SceneObject*> matches = app_.Scenes().FindObjects(waitPath_);
        if (matches.size() > 1) {
            try {
                // Several matches make the wait ambiguous; the console's own lookup supplies the
                // error text.
                console_.FindObject(waitPath_);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            return false;
        }
        // Tested before the deadline, so `wait X 0` succeeds if X is already active, without
        // running a frame.
        if (matches.size() == 1 && matches.front()->ActiveInHierarchy()) {
            waitPath_.clear();
            until_ = -1;
            return false;
        }
        if (Time::UnscaledTime() >= until_) {
            Fail(fmt::format("'{}' did not become active within {} s", waitPath_, waitSeconds_));
            return false;
        }
        app_.RunFrame();
        return true;
    }
    if (until_ >= 0 && Time::UnscaledTime() < until_) {
        app_.RunFrame();
        return true;
    }
    until_ = -1;
    return false;
}

void WebScriptRunner::Fail(const std::string& message) {
    // Written before DropRest moves lineNumber_, so the error names the waiting line itself.
    err_ << nlohmann::ordered_json{{"error", message}, {"line", lineNumber_}}.dump() << std::endl;
    exitCode_ = 2;
    frames_ = 0;
    until_ = -1;
    waitPath_.clear();
    DropRest();
}

void WebScriptRunner::DropRest() {
    lineNumber_ += static_cast<int>(lines_.size());
    lines_.clear();
}

}
