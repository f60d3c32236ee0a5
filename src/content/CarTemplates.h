#pragma once

namespace Korvan::Common::Stores {
class PlayerCars;
}

namespace Korvan::Content {

// One template per catalogue car, named as the catalogue names it, carrying the car's
// CarUpgradeConfiguration. The car's body, controller and physics are added here too, so every
// copy of a template is a whole car. Run once at start, before Storage is first used.
void BuildCarTemplates(const Common::Stores::PlayerCars& playerCars);

}
