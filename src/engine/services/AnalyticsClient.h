#pragma once
#include "engine/scene/PersistentService.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// The local stand-in of an analytics service: each event is logged and appended, with its time,
// as one JSON line to analytics.jsonl in the data directory. It lives on an object kept across
// scene loads; its dependency check answers a frame later, on the game thread.
class AnalyticsClient final : public PersistentService<AnalyticsClient> {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    enum class DependencyStatus { Available, UnavailableOther };
    using CheckCompleted = std::function<void(DependencyStatus status, const std::string& detail)>;

    struct Event {
        double time = 0.0;       // s of unscaled time since the start
        std::int64_t frame = 0;
        std::string name;
    };

    // Creates the object "AnalyticsClient" on first use.
    static AnalyticsClient& Instance() { return Made(); }
    static const char* StatusName(DependencyStatus status);

    // Available when the data directory takes the event file; else the detail says why.
    void CheckAndFixDependencies(CheckCompleted completed);
    // One line in the file (a failure to write is logged once; the event is still kept here).
    void LogEvent(std::string_view name);
    // Every event of this run, oldest first.
    const std::vector<Event>& Events() const { return events_; }

    AnalyticsClient() = default;
    static void Fields(auto&) {}
    void Update() override;
    void Inspect(Readout& out) const override;

private:
    struct PendingCheck {
        std::int64_t frame;
        CheckCompleted completed;
    };


    std::vector<Event> events_;
    std::vector<PendingCheck> checks_;
    bool writeFailed_ = false;
};

}
