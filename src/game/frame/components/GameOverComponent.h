#pragma once
#include <optional>

namespace Korvan::GameScene::Components {

// The end of a run, on the player's entity.
struct GameOverComponent {
    bool canContinue;           // the game-over screen may offer a continue
    std::optional<bool> isWin;  // empty for an ordinary end, else the duel's result
    float time;                 // s still to wait before the game-over screen opens
};

}
