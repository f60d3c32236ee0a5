#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"

#include <cstdint>
#include <optional>

namespace Korvan::Engine {
class Button;
class Text;
class World;
}

namespace Korvan::GameScene {

// The panel that ends a run: the result, a continue and a bonus for a rewarded ad, and a restart
// or the main menu behind an interstitial. While it shows, game time stands still and the game
// audio is muted. Hidden when the scene starts; GameOverSystem fills it in and opens it.
class GameOverMenuView final : public Engine::BehaviourOf<GameOverMenuView> {
public:
    static constexpr const char* kTable = "Localization Texts";
    static constexpr std::uint32_t kClaimBonus = 500;  // currency for the bonus ad, whatever the score

    Engine::Button* _continue = nullptr;
    Engine::Button* _mainMenu = nullptr;
    Engine::Button* _claimX2 = nullptr;
    Engine::Button* _restart = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _score = nullptr;
    Engine::Text* _distance = nullptr;

    // Set by Startup before any system group exists; the continue event goes into it.
    void SetWorld(Engine::World* world) { _world = world; }

    bool IsShowing() const;
    void GameOverResult(float score, float distance, bool canContinue);
    void UpdateTitle(std::optional<bool> win);
    void Show();
    void Hide();

    void MainMenu();
    void RestartGame();
    void ContinueGame();
    void DelayContinueGame(bool earned);
    void ClaimX2();
    void DelayClaimX2(bool earned);

    // A copy takes the widgets only: listeners, the world and the first-show flag start afresh.
    static void Fields(auto& field) {
        field(&Self::_continue);
        field(&Self::_mainMenu);
        field(&Self::_claimX2);
        field(&Self::_restart);
        field(&Self::_title);
        field(&Self::_score);
        field(&Self::_distance);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    // Whether the advertising proxy holds a loaded rewarded ad; false when there is no proxy.
    static bool RewardAvailable();
    void LeaveTo(int scene);

    bool _fistShow = true;
    bool _canContinue = false;
    Engine::World* _world = nullptr;
    struct Binding {
        Engine::Button* button;
        Engine::Signal<>::Handle handle;
    };
    Binding _bindings[4] = {};
};

}
