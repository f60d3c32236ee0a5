/*
 * Plays a recording by walking its records in order: frame records run the application, while the
 * others change devices, screen or date, run a console line or compare hashes between frames.
 * While Play runs, this object is the application's frame tap, and FrameInput hands each frame the
 * length its record gives. The first thing that goes otherwise than recorded ends the walk with an
 * Outcome.
 */
#include "engine/app/InputReplayer.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/IStateDigester.h"
#include "engine/core/Calendar.h"
#include "engine/ui/Screen.h"

#include <fmt/format.h>

#include <exception>

namespace Korvan::Engine {

InputReplayer::InputReplayer(Application& app, const Replay& replay, IStateDigester& digester, AutomationConsole* console)
    : app_(app), replay_(replay), digester_(digester), console_(console) {}

std::string InputReplayer::Compare(const ReplayDigest& recorded) {
    const ReplayDigest now = digester_.Digest();
    std::string parts;
    for (int i = 0; i < recorded.count; ++i) {
        // A part the game no longer has counts as different: with three recorded and two now, the
        // third is named. Parts beyond the recorded count are not looked at.
        if (i < now.count && now.parts[static_cast<std::size_t>(i)] == recorded.parts[static_cast<std::size_t>(i)]) continue;
        parts += (parts.empty() ? "" : ", ") + std::string(digester_.PartName(i));
    }
    return parts;
}

InputReplayer::Outcome InputReplayer::Play(const std::atomic<bool>& stop, const std::function<void()>& afterFrame) {
    // Takes the tap off on every way out of Play, the early returns and exceptions included.
    struct Untap {
        Application& app;
        ~Untap() { app.SetFrameTap(nullptr); }
    } untap{app_};
    app_.SetFrameTap(this);
    DeviceInput* devices = app_.Backend().ScriptedDevices();
    std::int64_t frame = 0;
    // Holds frame by reference, so the outcome carries the number of frames run at the moment of
    // the difference.
    const auto differs = [&](std::string what) { return Outcome{Outcome::Kind::Differs, frame, std::move(what)}; };
    for (const ReplayRecord& record : replay_.records) {
        switch (record.kind) {
            case ReplayRecord::Kind::Frames:
                frameSeconds_ = record.frameSeconds;
                for (std::int64_t i = 0; i < record.count; ++i) {
                    // Asked before each frame, so a stop takes effect within a long run of frames
                    // too, but not between other records.
                    if (stop) return {Outcome::Kind::Stopped, frame, {}};
                    if (app_.QuitRequested()) return differs("the game ended before the recording did");
                    app_.RunFrame();
                    ++frame;
                    if (afterFrame) afterFrame();
                }
                break;
            case ReplayRecord::Kind::Device:
                if (!devices) return differs("this back end takes no device input");
                devices->Apply(record.device);
                break;
            case ReplayRecord::Kind::Command:
                if (!console_) return differs(fmt::format("the console line '{}' has no console to run on", record.text));
                try {
                    console_->Execute(record.text);
                } catch (const std::exception& e) {
                    return differs(fmt::format("the console line '{}' failed: {}", record.text, e.what()));
                }
                break;
            case ReplayRecord::Kind::Screen: Screen::SetSize(record.width, record.height); break;
            case ReplayRecord::Kind::Date: {
                Date date;
                // The result is not looked at here, since ReplayReader refuses a recording whose
                // date does not parse.
                Calendar::ParseIsoDate(record.text, date);
                Calendar::HoldSystemDate(date);
                break;
            }
            case ReplayRecord::Kind::Hash:
                if (std::string parts = Compare(record.digest); !parts.empty()) return differs(std::move(parts));
                break;
        }
    }
    return {Outcome::Kind::Matched, frame, {}};
}

}
