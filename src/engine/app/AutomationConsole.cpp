/*
 * Runs a text script against the application, one command per line, and prints answers as single
 * lines of JSON. A line is stripped of its comment, split into words and looked up in a table that
 * holds the built-in commands and those added later. Frames advance only when a command asks for
 * them, and the built-ins do so through one method that also watches for a stop signal. Errors are
 * thrown as exceptions and end the script in Run, which turns them into an error line and an exit
 * code.
 */
#include "engine/app/AutomationConsole.h"

#include "engine/app/Application.h"
#include "engine/app/ConsoleJson.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace Korvan::Engine {

using Json = nlohmann::ordered_json;

namespace {

// Splits at whitespace with no quoting, so an object path that contains a space cannot be passed
// as one word.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// What a recording leaves out: the frames these run are recorded as frames, and a key or a
// controller goes through the device input, which is recorded itself.
bool Recorded(std::string_view command) {
    // Whatever is not listed counts as recorded, including state, get and commands added from
    // outside. A new command that runs frames itself belongs in this list, or its frames would be
    // recorded twice.
    for (const std::string_view skipped : {"frames", "seconds", "wait", "quit", "screenshot", "key", "pad"}) {
        if (command == skipped) return false;
    }
    return true;
}

// Walks up from the object and puts each parent's name in front: "Wheel" becomes "Car/Wheel", then
// "Traffic/Car/Wheel".
std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* parent = object.GetTransform().Parent(); parent; parent = parent->Parent()) {
        path = parent->GetSceneObject().Name() + "/" + path;
    }
    return path;
}

Json ReadoutToJson(const Readout& inspection) {
    Json out = Json::object();
    for (const auto& field : inspection.Fields()) {
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, Readout::RawJson>) {
                    // The last argument turns parse exceptions off, so malformed text gives a
                    // discarded value instead of ending the command.
                    out[field.key] = Json::parse(value.text, nullptr, false);
                } else if constexpr (std::is_same_v<V, double>) {
                    // A float 0.1 widened to double reads 0.10000000149011612; narrowing it gives
                    // back the exact float. A value that was a true double loses its extra digits
                    // here.
                    out[field.key] = ConsoleFloat(static_cast<float>(value));
                } else {
                    out[field.key] = value;
                }
            },
            field.value);
    }
    return out;
}

}

// The built-ins go in first, so a later AddCommand with the same name replaces one of them. Their
// lambdas capture this, and app and out are held by reference, so the console must stay in place
// and both must outlive it.
AutomationConsole::AutomationConsole(Application& app, std::ostream& out) : app_(app), out_(out) {
    AddBuiltins();
}

void AutomationConsole::AddCommand(std::string name, std::string usage, Command command) {
    for (auto& entry : commands_) {
        if (entry.name == name) {
            entry = {std::move(name), std::move(usage), std::move(command)};
            return;
        }
    }
    commands_.push_back({std::move(name), std::move(usage), std::move(command)});
}

// Names are not checked for duplicates: each section runs in the order added, and the last one
// with a given name supplies the printed value.
void AutomationConsole::AddStateSection(std::string name, StateSection section) {
    sections_.push_back({std::move(name), std::move(section)});
}

// The result points into commands_ and holds only until another command is added.
const AutomationConsole::Entry* AutomationConsole::FindCommand(const std::string& name) const {
    for (const auto& entry : commands_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

void AutomationConsole::AddBuiltins() {
    AddCommand("frames", "frames N", [this](const ConsoleArgs& args) {
        args.Expect(1, 1, "frames N");
        const long long n = args.Integer(0);
        if (n < 0) throw ConsoleError("frames needs a count of 0 or more");
        for (long long i = 0; i < n; ++i) Frame();
    });
    AddCommand("seconds", "seconds S", [this](const ConsoleArgs& args) {
        args.Expect(1, 1, "seconds S");
        const double seconds = args.Number(0);
        // Zero is accepted and runs no frame. The small margin below absorbs rounding: for 1 s
        // from time 0, a clock at 0.9999999995 counts as arrived instead of costing one more
        // frame. Unscaled time is used so that a paused game still gets there.
        if (seconds < 0) throw ConsoleError("seconds needs a duration of 0 or more");
        // Whole frames until S more seconds of unscaled time have passed.
        const double until = Time::UnscaledTime() + seconds - 1e-9;
        while (Time::UnscaledTime() < until) Frame();
    });
    AddCommand("state", "state", [this](const ConsoleArgs& args) {
        args.Expect(0, 0, "state");
        PrintState();
    });
    AddCommand("get", "get PATH", [this](const ConsoleArgs& args) {
        args.Expect(1, 1, "get PATH");
        PrintObject(args.Text(0));
    });
    AddCommand("wait", "wait PATH [S]", [this](const ConsoleArgs& args) {
        args.Expect(1, 2, "wait PATH [S]");
        const double seconds = args.Has(1) ? args.Number(1) : 60.0;
        if (seconds < 0) throw ConsoleError("wait needs a duration of 0 or more");
        Wait(args.Text(0), seconds);
    });
    AddCommand("screenshot", "screenshot FILE", [this](const ConsoleArgs& args) {
        args.Expect(1, 1, "screenshot FILE");
        std::string error;
        if (!app_.Backend().SaveScreenshot(args.Text(0), error)) throw ConsoleError(fmt::format("screenshot: {}", error));
    });
    AddCommand("key", "key NAME down|up", [this](const ConsoleArgs& args) {
        args.Expect(2, 2, "key NAME down|up");
        Key key;
        if (!DeviceInput::ParseKey(args.Text(0), key)) throw ConsoleError(fmt::format("no key named '{}'", args.Text(0)));
        if (args.Text(1) != "down" && args.Text(1) != "up") throw ConsoleError("key needs down or up");
        DeviceInput* devices = app_.Backend().ScriptedDevices();
        if (!devices) throw ConsoleError("this back end takes no keys from a script");
        // This only sets the key's state, which stays until the opposite command; no frame runs
        // here, so a script needs a frames or seconds line before the game can react.
        devices->SetKey(key, args.Text(1) == "down");
    });
    // A game controller, as the window sees one: a button held or let go, a stick or trigger moved.
    AddCommand("pad", "pad BUTTON down|up | pad AXIS VALUE", [this](const ConsoleArgs& args) {
        args.Expect(2, 2, "pad BUTTON down|up | pad AXIS VALUE");
        DeviceInput* devices = app_.Backend().ScriptedDevices();
        if (!devices) throw ConsoleError("this back end takes no controller from a script");
        PadButton button;
        PadAxis axis;
        // Button names are tried first, so the second word is read as a number only once the first
        // is known to be an axis.
        if (DeviceInput::ParsePadButton(args.Text(0), button)) {
            if (args.Text(1) != "down" && args.Text(1) != "up") throw ConsoleError("a controller button needs down or up");
            devices->SetPadButton(button, args.Text(1) == "down");
        } else if (DeviceInput::ParsePadAxis(args.Text(0), axis)) {
            const double value = args.Number(1);
            // Triggers rest at 0 and travel one way, while sticks go both ways: -0.5 is accepted
            // for a stick and refused for a trigger.
            const double lowest = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight ? 0.0 : -1.0;
            if (value < lowest || value > 1.0) throw ConsoleError(fmt::format("{} takes {} to 1", args.Text(0), lowest));
            devices->SetPadAxis(axis, static_cast<float>(value));
        } else {
            throw ConsoleError(fmt::format("no controller button or axis named '{}'", args.Text(0)));
        }
    });
    AddCommand("quit", "quit", [this](const ConsoleArgs& args) {
        args.Expect(0, 0, "quit");
        quit_ = true;
    });
}

// Checking before each frame lets a signal stop a long "frames 100000" between two frames instead
// of after the last.
void AutomationConsole::Frame() {
    if (signal_ && signal_->load() != 0) throw Interrupted{};
    app_.RunFrame();
}

std::string AutomationConsole::ErrorLine(const std::string& message, int line) {
    // A script line is any bytes: what is not UTF-8 prints as U+FFFD rather than failing the dump.
    return Json{{"error", message}, {"line", line}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Returns 0 when the script ends or a quit is asked for, 2 at the first line that fails, and 128
// plus the signal number when stopped. Blank and comment lines count towards the line number, so
// it matches the script as written.
int AutomationConsole::Run(std::istream& script, std::ostream& err) {
    std::string line;
    int lineNumber = 0;
    quit_ = false;
    // The game may ask to end too (the main menu's quit): the script stops there.
    while (!quit_ && !app_.QuitRequested() && std::getline(script, line)) {
        ++lineNumber;
        try {
            // Catches a signal that arrived during a command that runs no frames, before the next
            // line takes effect.
            if (signal_ && signal_->load() != 0) throw Interrupted{};
            Execute(std::move(line));
            // Flushing after each line lets a program that drives the console through a pipe read
            // the answer before it sends the next command.
            out_.flush();
        } catch (const Interrupted&) {
            out_.flush();
            return Stopped(err, lineNumber);
        } catch (const std::exception& e) {
            out_.flush();
            err << ErrorLine(e.what(), lineNumber) << std::endl;
            return 2;
        }
    }
    // A signal that came while the next line was awaited.
    if (signal_ && signal_->load() != 0) return Stopped(err, lineNumber);
    return 0;
}

void AutomationConsole::Execute(std::string line) {
    // Words would carry a NUL on into names and paths, where C strings end at it.
    if (line.find('\0') != std::string::npos) throw ConsoleError("the line holds a NUL byte");
    // The comment starts at the first '#' wherever it stands, even inside a word: "get Car#2" runs
    // as "get Car".
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return;
    const std::string name = words.front();
    const Entry* entry = FindCommand(name);
    if (!entry) throw ConsoleError(fmt::format("unknown command '{}'", name));
    const bool recorded = sink_ && Recorded(name);
    std::string said;
    if (recorded) {
        // The words as they ran, without the comment or the spacing.
        for (const std::string& word : words) said += (said.empty() ? "" : " ") + word;
    }
    words.erase(words.begin());
    entry->command(ConsoleArgs(std::move(words)));
    // Reached only if the command did not throw, so a failed line is not recorded. The text was
    // put together earlier because the words have been moved into the arguments by now.
    if (recorded) sink_->CommandRan(said);
}

// Called only after signal_ was found set. Shells use the same numbering: signal 15 gives 143.
int AutomationConsole::Stopped(std::ostream& err, int line) {
    const int signal = signal_->load();
    err << ErrorLine(fmt::format("stopped by signal {}", signal), line) << std::endl;
    return 128 + signal;
}

void AutomationConsole::PrintState() {
    Json state;
    state["frame"] = Time::FrameCount();
    state["time"] = Time::UnscaledTime();
    state["gameTime"] = Time::GameTime();
    state["timeScale"] = ConsoleFloat(Time::TimeScale());
    const std::string& scene = app_.Scenes().ActiveScene().Name();
    state["scene"] = scene.empty() ? Json(nullptr) : Json(scene);
    // Sections follow the built-in fields in the order they were added, as the JSON type keeps
    // insertion order. One that writes nothing shows as null, and one named like a built-in field
    // replaces its value.
    for (const auto& section : sections_) {
        Json value = nullptr;
        section.write(value);
        state[section.name] = std::move(value);
    }
    out_ << state.dump() << '\n';
}

namespace {

// A path has to match exactly one object. When several match, the error lists their full paths, so
// the script's author can pick a longer one.
SceneObject& FindOne(Application& app, const std::string& path) {
    std::vector<SceneObject*> matches = app.Scenes().FindObjects(path);
    if (matches.size() == 1) return *matches.front();
    if (matches.empty()) throw ConsoleError(fmt::format("no object at '{}'", path));
    std::string candidates;
    for (const SceneObject* match : matches) {
        candidates += (candidates.empty() ? "" : ", ") + ObjectPath(*match);
    }
    throw ConsoleError(fmt::format("'{}' matches {} objects: {}", path, matches.size(), candidates));
}

}

SceneObject& AutomationConsole::FindObject(const std::string& path) { return FindOne(app_, path); }

void AutomationConsole::PrintObject(const std::string& path) {
    SceneObject& object = FindOne(app_, path);
    Json out;
    out["name"] = object.Name();
    out["path"] = ObjectPath(object);
    out["active"] = object.ActiveInHierarchy();
    out["position"] = ConsoleVec(object.GetTransform().Position());
    Json behaviours = Json::array();
    for (const auto& behaviour : object.Behaviours()) {
        Readout inspection;
        behaviour->ReadOut(inspection);
        Json entry;
        entry["type"] = behaviour->TypeName();
        entry["enabled"] = behaviour->Enabled();
        // Kept in a named variable because items() only refers to the object; a temporary could be
        // gone while the loop still reads it. The fields land beside type and enabled, and one
        // with either of those names would overwrite it.
        const Json exposed = ReadoutToJson(inspection);
        for (const auto& [key, value] : exposed.items()) entry[key] = value;
        behaviours.push_back(std::move(entry));
    }
    out["behaviours"] = std::move(behaviours);
    out_ << out.dump() << '\n';
}

// Tests first and runs a frame afterwards, so an object that is already active costs no frame, and
// 0 seconds means a single test. Time is checked after the match, so an object that becomes active
// in the last frame still counts.
void AutomationConsole::Wait(const std::string& path, double seconds) {
    const double until = Time::UnscaledTime() + seconds;
    for (;;) {
        // The object may not exist yet (a panel built later), so "no object" is not an error here.
        std::vector<SceneObject*> matches = app_.Scenes().FindObjects(path);
        // Several matches cannot be waited for; FindOne is called here for the error it throws,
        // which lists them.
        if (matches.size() > 1) FindOne(app_, path);
        if (matches.size() == 1 && matches.front()->ActiveInHierarchy()) return;
        if (Time::UnscaledTime() >= until) {
            throw ConsoleError(fmt::format("'{}' did not become active within {} s", path, seconds));
        }
        Frame();
    }
}

}
