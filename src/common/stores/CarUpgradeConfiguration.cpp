/*
 * Lists a car's base upgrade values and their upper bounds in a readout, under the names Fields
 * uses.
 */
#include "common/stores/CarUpgradeConfiguration.h"

namespace Korvan::MenuScene {

void CarUpgradeConfiguration::Inspect(Engine::Readout& out) const {
    out.Add("speed", speed);
    out.Add("handling", handling);
    out.Add("braking", braking);
    out.Add("maxUpgradeSpeed", maxUpgradeSpeed);
    out.Add("maxUpgradeHandling", maxUpgradeHandling);
    out.Add("maxUpgradeBrake", maxUpgradeBrake);
}

}
