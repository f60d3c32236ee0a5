#pragma once

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::MenuScene {
class GameTypeSelectMenuView;
}

namespace Korvan::Content {

// The play panel "GameTypeSelectMenuView": its first page (single player or the duel) and its
// second (the four single-player game types, each beside its best score). Built hidden.
class GameTypeContent final {
public:
    static MenuScene::GameTypeSelectMenuView& Build(Engine::Transform& canvas);
};

}
