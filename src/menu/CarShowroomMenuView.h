#pragma once
#include "common/ButtonLinks.h"
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

#include <vector>

namespace Korvan::Common {
class NoCurrencyView;
}

namespace Korvan::Engine {
class Button;
class Slider;
class Text;
}

namespace Korvan::MenuScene {

class CarSelectionView;
class GarageMenuView;

// The showroom: steps through the cars not owned yet, shows each one's price and base qualities,
// buys one with currency (it becomes owned and selected) or takes it for a test drive, a duel,
// after a rewarded ad. A test drive leaves the selected car as it was.
class CarShowroomMenuView final : public Engine::BehaviourOf<CarShowroomMenuView, Common::MenuViewBase> {
public:
    static constexpr const char* kTable = "Localization Texts";

    CarSelectionView* _carSelectionView = nullptr;
    GarageMenuView* _garageMenuView = nullptr;
    Common::NoCurrencyView* _noCurrencyView = nullptr;
    Engine::Button* _nextCar = nullptr;
    Engine::Button* _prevCar = nullptr;
    Engine::Button* _back = nullptr;
    Engine::Button* _garage = nullptr;
    Engine::Button* _buy = nullptr;
    Engine::Button* _testDrive = nullptr;
    Engine::Text* _buyLabel = nullptr;
    Engine::Slider* _engineCurrent = nullptr;
    Engine::Slider* _engineMax = nullptr;
    Engine::Slider* _handlingCurrent = nullptr;
    Engine::Slider* _handlingMax = nullptr;
    Engine::Slider* _brakeCurrent = nullptr;
    Engine::Slider* _brakeMax = nullptr;

    // Some car of the car settings is not owned yet.
    bool CanShow() const;
    void UpdateBuyText(void (CarSelectionView::*action)());
    void BuyCar();
    void Back();
    void GarageMenuOpen();
    void TestDrive();
    void CheckIfWatchedVideo(bool watched);
    void InitTestDriveScene();

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_carSelectionView);
        field(&Self::_garageMenuView);
        field(&Self::_noCurrencyView);
        field(&Self::_nextCar);
        field(&Self::_prevCar);
        field(&Self::_back);
        field(&Self::_garage);
        field(&Self::_buy);
        field(&Self::_testDrive);
        field(&Self::_buyLabel);
        field(&Self::_engineCurrent);
        field(&Self::_engineMax);
        field(&Self::_handlingCurrent);
        field(&Self::_handlingMax);
        field(&Self::_brakeCurrent);
        field(&Self::_brakeMax);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Common::ButtonLinks _links;
};

}
