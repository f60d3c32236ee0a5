#pragma once
#include "common/ButtonLinks.h"
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"
#include "game/frame/GameType.h"

#include <vector>

namespace Korvan::Engine {
class Button;
class SceneObject;
class Text;
}

namespace Korvan::MenuScene {

// The play panel: a first page choosing single player or the duel, a second page with the four
// single-player game types beside their best scores. Choosing reports the game type to analytics,
// writes the run's parameters and loads the game scene. It always opens on its first page.
class GameTypeSelectMenuView final : public Engine::BehaviourOf<GameTypeSelectMenuView, Common::MenuViewBase> {
public:
    using GameType = GameScene::Data::GameType;

    Engine::SceneObject* _modeSelect = nullptr;
    Engine::SceneObject* _gameType = nullptr;
    Engine::Button* _closeModeSelect = nullptr;
    Engine::Button* _closeGameType = nullptr;
    Engine::Button* _single = nullptr;
    Engine::Button* _multiplayer = nullptr;
    Engine::Button* _oneWay = nullptr;
    Engine::Button* _twoWay = nullptr;
    Engine::Button* _timeAttack = nullptr;
    Engine::Button* _bombAttack = nullptr;
    Engine::Text* _oneWayBestScore = nullptr;
    Engine::Text* _twoWayBestScore = nullptr;
    Engine::Text* _timeAttackBestScore = nullptr;
    Engine::Text* _bombAttackBestScore = nullptr;

    // The duel's rival for the player's car: the car before it in the catalogue, or car 1 when it
    // is the first car or no car of the catalogue.
    static int RivalOf(int carId);

    void CloseMenu();
    void StartGame(GameType type);
    void ShowGameTypes();

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_modeSelect);
        field(&Self::_gameType);
        field(&Self::_closeModeSelect);
        field(&Self::_closeGameType);
        field(&Self::_single);
        field(&Self::_multiplayer);
        field(&Self::_oneWay);
        field(&Self::_twoWay);
        field(&Self::_timeAttack);
        field(&Self::_bombAttack);
        field(&Self::_oneWayBestScore);
        field(&Self::_twoWayBestScore);
        field(&Self::_timeAttackBestScore);
        field(&Self::_bombAttackBestScore);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Common::ButtonLinks _links;
};

}
