#pragma once
#include "engine/scene/PersistentService.h"

#include <string_view>

namespace Korvan::Common {

// The game's one contact with the analytics service: one operation per counted player action,
// each logging an event of its own name. The first proxy wins and lives across scene loads; a
// later one removes its own object.
class AnalyticsProxy final : public Engine::PersistentService<AnalyticsProxy> {
public:
    // Throws std::invalid_argument("AnalyticsProxy not created") when there is none.
    static AnalyticsProxy& Instance();

    // A log line with the name, then the event.
    void CallLogEvent(std::string_view eventName);

    void LuckyWheelDaily() { CallLogEvent("LuckyWheelDaily"); }
    void LuckyWheelForVideo() { CallLogEvent("LuckyWheelForVideo"); }
    void TestDrive() { CallLogEvent("TestDrive"); }
    void OneWayMode() { CallLogEvent("OneWayMode"); }
    void TwoWayMode() { CallLogEvent("TwoWayMode"); }
    void TimeAttackMode() { CallLogEvent("TimeAttackMode"); }
    void BombAttackMode() { CallLogEvent("BombAttackMode"); }
    void MultiPlayerMode() { CallLogEvent("MultiPlayerMode"); }
    void ContinueButton() { CallLogEvent("ContinueButton"); }
    void Get2xButton() { CallLogEvent("Get2xButton"); }

    static void Fields(auto&) {}

private:
    void Claimed() override;
};

}
