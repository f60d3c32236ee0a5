/*
 * Keeps each event in memory and appends it to a file as one JSON line, and answers dependency
 * checks from Update. A check carries the frame it was asked in, which tells Update whether it is
 * due. Memory and file are independent: LogEvent stores the event before it tries the disk, so a
 * failed write costs the file a line but leaves Events() whole.
 */
#include "engine/services/AnalyticsClient.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace Korvan::Engine {

namespace {

// Wall-clock time of the event for whoever reads the file later; the game itself never reads it.
std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would use a buffer shared by the whole
    // process.
    gmtime_r(&now, &utc);
    // With a four-digit year the text takes 20 characters and a terminator, so 32 hold it.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}

const char* AnalyticsClient::StatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

void AnalyticsClient::CheckAndFixDependencies(CheckCompleted completed) {
    checks_.push_back({Time::FrameCount(), std::move(completed)});
}

void AnalyticsClient::Update() {
    if (checks_.empty()) return;
    // Answer only checks asked for in an earlier frame; a completion may ask again.
    std::vector<PendingCheck> due;
    for (auto it = checks_.begin(); it != checks_.end();) {
        if (it->frame < Time::FrameCount()) {
            due.push_back(std::move(*it));
            it = checks_.erase(it);
        } else {
            ++it;
        }
    }
    // The due checks have already left checks_, so a completion that asks again appends there
    // without invalidating this loop, and is answered in the next frame at the earliest.
    for (auto& check : due) {
        const bool ready = Paths::EnsureDataDir();
        const std::string detail = ready ? "" : "the data directory " + Paths::DataDir().string() + " cannot be made";
        if (check.completed) check.completed(ready ? DependencyStatus::Available : DependencyStatus::UnavailableOther, detail);
    }
}

void AnalyticsClient::LogEvent(std::string_view name) {
    Event event{Time::UnscaledTime(), Time::FrameCount(), std::string(name)};
    nlohmann::ordered_json line;
    line["utc"] = UtcNow();
    line["time"] = event.time;
    line["frame"] = event.frame;
    line["event"] = event.name;
    // The move empties the event's name, so it has to come after the line has copied it.
    events_.push_back(std::move(event));

    std::string error;
    // When the directory cannot be made, Append is not called and error stays empty; the log line
    // below tells the two failures apart by that. Later events still try the file, even after a
    // failure was logged.
    const bool written = Paths::EnsureDataDir() && Files::Append(Paths::DataDir() / kFileName, line.dump() + "\n", error);
    if (!written && !writeFailed_) {
        writeFailed_ = true;
        Log::Error("analytics: events cannot be written to {} ({}); they are kept for this run only",
                   (Paths::DataDir() / kFileName).string(), error.empty() ? "no data directory" : error);
    }
}

void AnalyticsClient::Inspect(Readout& out) const { out.Add("events", static_cast<double>(events_.size())); }

}
