/*
 * Registers the console's commands for ads, analytics and links, and the "ads" section of its
 * state. The ads command writes straight into the client's settings, while the others only read
 * and print one line of JSON. Reading creates no service: analytics and the state section check
 * that theirs exists first. Bad arguments are reported by throwing ConsoleError.
 */
#include "engine/services/ServiceCommands.h"

#include "engine/app/AutomationConsole.h"
#include "engine/app/ConsoleJson.h"
#include "engine/services/AdsClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Links.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <ostream>

namespace Korvan::Engine {

namespace {

constexpr const char* kAdsUsage = "ads fill on|off | ads reward earn|skip | ads duration S";

// Throws before the caller assigns, so a mistyped word leaves the setting as it was.
bool Choice(const std::string& word, const char* yes, const char* no) {
    if (word == yes) return true;
    if (word == no) return false;
    throw ConsoleError(fmt::format("expected '{}' or '{}', not '{}'", yes, no, word));
}

}

void ServiceCommands::Register(AutomationConsole& console) {
    console.AddCommand("ads", kAdsUsage, [](const ConsoleArgs& args) {
        args.Expect(2, 2, kAdsUsage);
        const std::string& setting = args.Text(0);
        // Instance creates the client if there is none, so the settings can be made before the
        // game asks for its first ad.
        AdsSettings& settings = AdsClient::Instance().Settings();
        if (setting == "fill") {
            settings.fill = Choice(args.Text(1), "on", "off");
        } else if (setting == "reward") {
            settings.earnReward = Choice(args.Text(1), "earn", "skip");
        } else if (setting == "duration") {
            const double seconds = args.Number(1);
            // Beyond a float's range the ad would stay for ever, not for the time asked.
            if (seconds < 0 || seconds > std::numeric_limits<float>::max()) {
                throw ConsoleError("ads duration needs 0 or more seconds, within a float's range");
            }
            settings.durationSeconds = static_cast<float>(seconds);
        } else {
            throw ConsoleError(fmt::format("no ads setting '{}' (usage: {})", setting, kAdsUsage));
        }
    });
    // The handler holds the console by reference, so the console must outlive its commands; the
    // same goes for links below.
    console.AddCommand("analytics", "analytics", [&console](const ConsoleArgs& args) {
        args.Expect(0, 0, "analytics");
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        // Without a client the answer is still a complete object, with an empty list of events.
        if (AnalyticsClient::Exists()) {
            for (const auto& event : AnalyticsClient::Instance().Events()) {
                events.push_back({{"time", event.time}, {"frame", event.frame}, {"event", event.name}});
            }
        }
        console.Out() << nlohmann::ordered_json{{"events", std::move(events)}}.dump() << '\n';
    });
    console.AddCommand("links", "links", [&console](const ConsoleArgs& args) {
        args.Expect(0, 0, "links");
        console.Out() << nlohmann::ordered_json{{"links", Links::Opened()}}.dump() << '\n';
    });
    console.AddStateSection("ads", [](nlohmann::ordered_json& section) {
        // Without a client the section is left as it was handed over, so a reader must not count
        // on its keys being there.
        if (!AdsClient::Exists()) return;
        const AdsClient& ads = AdsClient::Instance();
        const Ad* showing = ads.Showing();
        section["interstitial"] = ads.AnyLoaded(AdFormat::Interstitial);
        section["rewarded"] = ads.AnyLoaded(AdFormat::Rewarded);
        section["banner"] = ads.AnyLoaded(AdFormat::Banner);
        section["bannerVisible"] = ads.BannerVisible();
        // The key is present even when no full-screen ad is up; its value is then null, from the
        // default-constructed JSON.
        section["showing"] = showing ? nlohmann::ordered_json(AdFormatName(showing->Format())) : nlohmann::ordered_json();
        section["fill"] = ads.Settings().fill;
        section["reward"] = ads.Settings().earnReward ? "earn" : "skip";
        section["duration"] = ConsoleFloat(ads.Settings().durationSeconds);
    });
}

}
