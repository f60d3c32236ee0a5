#pragma once

namespace Korvan::GameScene {
class GameOverMenuView;
}

namespace Korvan::Content {

// The game-over screen: its own canvas above the heads-up display, hidden until a run ends.
class GameOverContent final {
public:
    static GameScene::GameOverMenuView* Build();
};

}
