#pragma once

namespace Korvan::Common::Stores {
class PlayerCars;
}

namespace Korvan::GameScene {
class CountDownView;
class JoystickView;
}

namespace Korvan::Content {

// The player's side of the game scene: the on-screen joystick, the start countdown, and the
// visible body of every car template.
class PlayerContent final {
public:
    struct Views {
        GameScene::JoystickView* joystickView;
        GameScene::CountDownView* countDownView;
    };

    // Made before Startup, so that each frame they update before its systems run.
    static Views BuildViews();
    // Gives each catalogue car's template a visible body under a child "Body" and the CarView that
    // names it, shaped from the car's tuning. Run once, after the templates exist.
    static void AddCarBodies(const Common::Stores::PlayerCars& playerCars);
};

}
