#pragma once
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

#include <cstdint>

namespace Korvan::Common {
class CarUpgradeItemView;
class NoCurrencyView;
}

namespace Korvan::Engine {
class Button;
}

namespace Korvan::MenuScene {

class CarSelectionView;

// The garage: steps through the owned cars on the stage, buys engine, handling and brake levels
// for the car on show, and selects it. Only its select button closes it, and it always selects.
class GarageMenuView final : public Engine::BehaviourOf<GarageMenuView, Common::MenuViewBase> {
public:
    CarSelectionView* _carSelectionView = nullptr;
    Common::NoCurrencyView* _noCurrencyView = nullptr;
    Engine::Button* _nextCar = nullptr;
    Engine::Button* _prevCar = nullptr;
    Engine::Button* _select = nullptr;
    Common::CarUpgradeItemView* _engine = nullptr;
    Common::CarUpgradeItemView* _handling = nullptr;
    Common::CarUpgradeItemView* _brake = nullptr;

    void UpdateCarValues();
    void NextCarAndUpdateValues(void (CarSelectionView::*next)());
    void EngineOnUpgradeValue(std::uint32_t price);
    void HandlingOnUpgradeValue(std::uint32_t price);
    void BrakeOnUpgradeValue(std::uint32_t price);
    void SelectCar();

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_carSelectionView);
        field(&Self::_noCurrencyView);
        field(&Self::_nextCar);
        field(&Self::_prevCar);
        field(&Self::_select);
        field(&Self::_engine);
        field(&Self::_handling);
        field(&Self::_brake);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    void Upgrade(int type, std::uint32_t price);

    Engine::Signal<>::Handle _buttonHandles[3] = {};
    Engine::Signal<std::uint32_t>::Handle _rowHandles[3] = {};
};

}
