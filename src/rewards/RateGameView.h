#pragma once
#include "common/MenuViewBase.h"
#include "common/RateGameRequest.h"
#include "engine/scene/BehaviourOf.h"

#include <string>

namespace Korvan::Engine {
class Button;
}

namespace Korvan {

class RateGameMenu;

// Asks the player to rate the game in the store. Due after a garage select, a showroom back or a
// return from a run through the pause menu; answered for good by either button.
class RateGameView final : public Engine::BehaviourOf<RateGameView, Common::MenuViewBase> {
public:
    static constexpr const char* RATE_GAME_KEY = Common::RateGameRequest::RATE_GAME_KEY;
    static constexpr const char* ALREADY_RATE_GAME_KEY = Common::RateGameRequest::ALREADY_RATE_GAME_KEY;

    Engine::Button* _laterButton = nullptr;
    Engine::Button* _rateGameButton = nullptr;
    RateGameMenu* _rateGameMenu = nullptr;
    // The store's details page of this application, in the store's own scheme: a setting.
    std::string storeLink;

    RateGameView();

    static void SetRateGame() { Common::RateGameRequest::SetRateGame(); }
    static bool ShouldRateGame() { return Common::RateGameRequest::ShouldRateGame(); }
    bool IsDue() const override { return ShouldRateGame(); }

    void Back();
    void RateGameClick();

    static void Fields(auto& field) {
        field(&Self::_laterButton);
        field(&Self::_rateGameButton);
        field(&Self::_rateGameMenu);
        field(&Self::storeLink, "storeLink");
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Signal<>::Handle _laterHandle = 0;
    Engine::Signal<>::Handle _rateHandle = 0;
};

}
