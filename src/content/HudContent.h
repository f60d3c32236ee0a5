#pragma once

namespace Korvan::GameScene {
class CountDownView;
class GameplayMenuView;
class JoystickView;
}

namespace Korvan::Content {

// The game scene's canvas "HudCanvas": the heads-up display and the frame-rate counter; the pause
// menu and its settings on "PauseCanvas", over the banner advertisement. Laid out on a 1280×720 reference from the screen's corners and edges, so that
// no two widgets meet at 4:3, 16:9 or 21:9; a phone held upright gets its own placements (the clock
// below the pause button, the thumb controls above the banner).
class HudContent final {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    // Builds the canvas; the joystick's object moves into the display's bottom-left corner, and the
    // countdown's digit, then "GO!", shows above the player's car.
    static GameScene::GameplayMenuView& Build(GameScene::JoystickView* joystick, const GameScene::CountDownView* countDown);
};

}
