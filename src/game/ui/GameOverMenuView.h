#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"

#include <string>
#include <cstdint>
#include <map>
#include <optional>

namespace Korvan::Common {
class CarStage;
class CarUpgradeItemView;
class NoCurrencyView;
}

namespace Korvan::Common::Stores::Impls {
class CarSettings;
struct Car;
}

namespace Korvan::Engine {
class Button;
class SceneObject;
class Text;
class World;
}

namespace Korvan::MenuScene {
class CarUpgradeConfiguration;
}

namespace Korvan::GameScene {

// The panel that ends a run: the result, a continue and a bonus for a rewarded ad, and a restart
// or the main menu behind an interstitial. While it shows, game time stands still and the game
// audio is muted. Hidden when the scene starts; GameOverSystem fills it in and opens it. Its
// upgrade panel shows the selected car and sells its upgrades by the garage's rule, so that what a
// run just paid can be spent before the next one.
class GameOverMenuView final : public Engine::BehaviourOf<GameOverMenuView> {
public:
    static constexpr const char* kTable = "Localization Texts";
    static constexpr std::uint32_t kClaimBonus = 500;  // currency for the bonus ad, whatever the score

    Engine::Button* _continue = nullptr;
    Engine::Button* _mainMenu = nullptr;
    Engine::Button* _claimX2 = nullptr;
    Engine::Button* _restart = nullptr;
    Common::NoCurrencyView* _noCurrencyView = nullptr;
    Common::CarUpgradeItemView* _engine = nullptr;
    Common::CarUpgradeItemView* _handling = nullptr;
    Common::CarUpgradeItemView* _brake = nullptr;
    // Where the panel's car is shown (scene content).
    Common::CarStage* _carStage = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _score = nullptr;
    Engine::Text* _distance = nullptr;
    std::string _distanceUnit = "km";  // after the distance, in the player's language
    // Where the buttons go, canvas units: the first row's top edge from the panel's top, the step
    // between rows and between the centres of two buttons side by side (scene content).
    float _buttonsTop = 0.0f;
    float _rowStep = 0.0f;
    float _columnStep = 0.0f;

    // Set by Startup before any system group exists; the continue event goes into it.
    void SetWorld(Engine::World* world) { _world = world; }

    bool IsShowing() const;
    void GameOverResult(float score, float distance, bool canContinue);
    void UpdateTitle(std::optional<bool> win);
    // Wakes the hidden screen and stands its car on the stage, still hidden, so that the end of a
    // run only shows what is made here: at the scene's start.
    void Prepare();
    void Show();
    void Hide();
    // Closes the buttons' ranks: the ad buttons shown (continue, bonus) in the first row, restart and
    // main menu in the next, each row centred, and a row with nothing shown leaves no gap.
    void ArrangeButtons();

    void MainMenu();
    void RestartGame();
    void ContinueGame();
    void DelayContinueGame(bool earned);
    void ClaimX2();
    void DelayClaimX2(bool earned);

    const std::map<std::int32_t, Common::Stores::Impls::Car*>& Cars() const;
    // The configuration of the car on show; nullptr before the first showing.
    const MenuScene::CarUpgradeConfiguration* CarUpgradeConfiguration() const;
    void SpawnCar();
    void UpdateCarValues();
    void EngineOnUpgradeValue(std::uint32_t price);
    void HandlingOnUpgradeValue(std::uint32_t price);
    void BrakeOnUpgradeValue(std::uint32_t price);

    // A copy takes the widgets only: listeners, the world, the car stage and the first-show flag
    // start afresh.
    static void Fields(auto& field) {
        field(&Self::_continue);
        field(&Self::_mainMenu);
        field(&Self::_claimX2);
        field(&Self::_restart);
        field(&Self::_noCurrencyView);
        field(&Self::_engine);
        field(&Self::_handling);
        field(&Self::_brake);
        field(&Self::_title);
        field(&Self::_score);
        field(&Self::_distance);
        field(&Self::_distanceUnit);
        field(&Self::_buttonsTop);
        field(&Self::_rowStep);
        field(&Self::_columnStep);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    // Whether the advertising proxy holds a loaded rewarded ad; false when there is no proxy.
    static bool RewardAvailable();
    void LeaveTo(int scene);
    void Upgrade(int type, std::uint32_t price);

    bool _fistShow = true;
    bool _canContinue = false;
    Engine::World* _world = nullptr;
    Common::Stores::Impls::CarSettings* _settings = nullptr;
    Engine::SceneObject* _car = nullptr;
    Engine::Signal<std::uint32_t>::Handle _rowHandles[3] = {};
    struct Binding {
        Engine::Button* button;
        Engine::Signal<>::Handle handle;
    };
    Binding _bindings[4] = {};
};

}
