/*
 * Passes named events to the analytics client, writing each name to the log first, and has the
 * client check its dependencies once the proxy is claimed.
 */
#include "common/services/AnalyticsProxy.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsClient.h"

#include <stdexcept>

namespace Korvan::Common {

using Engine::AnalyticsClient;
using Engine::Log;

AnalyticsProxy& AnalyticsProxy::Instance() {
    if (!Exists()) throw std::invalid_argument("AnalyticsProxy not created");
    return *Existing();
}

void AnalyticsProxy::Claimed() {
    // Only logs, so it needs nothing of the proxy when it answers.
    AnalyticsClient::Instance().CheckAndFixDependencies([](AnalyticsClient::DependencyStatus status, const std::string& detail) {
        if (status == AnalyticsClient::DependencyStatus::Available) {
            Log::Info("Analytics service loaded");
        } else {
            // The separator is written only when there is a detail, so a bare status does not end
            // in a stray comma.
            Log::Error("Could not resolve all analytics dependencies: {}{}{}", AnalyticsClient::StatusName(status),
                       detail.empty() ? "" : ", ", detail);
        }
    });
}

void AnalyticsProxy::CallLogEvent(std::string_view eventName) {
    // The name is an argument, not the format string, so braces in it are printed as they are.
    Log::Info("{}", eventName);
    AnalyticsClient::Instance().LogEvent(eventName);
}

}
