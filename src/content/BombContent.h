#pragma once

namespace Korvan::Common::Stores {
class PlayerCars;
}

namespace Korvan::Content {

// The bomb attack's props on every car template: a bomb on the roof with a blinking lamp, and an
// explosion, each hidden until the bomb rules show it, named by the template's CarBombView.
class BombContent final {
public:
    static void AddBombs(const Common::Stores::PlayerCars& playerCars);
};

}
