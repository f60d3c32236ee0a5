/*
 * Connects the garage's buttons and its three upgrade rows to the car held by CarSelectionView.
 * This panel keeps no car of its own: stepping, upgrading and selecting all go through that view,
 * and the rows are refilled from its current car afterwards. A row signals the price of the level
 * wanted, the matching handler adds the upgrade type, and Upgrade passes both to CarUpgradeRows.
 */
#include "menu/GarageMenuView.h"

#include "common/CarUpgradeItemView.h"
#include "common/CarUpgradeRows.h"
#include "common/NoCurrencyView.h"
#include "common/RateGameRequest.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "menu/CarSelectionView.h"

namespace Korvan::MenuScene {

using Common::UpgradeType;

// The handle slots are positional: select, next, previous for the buttons and engine, handling,
// brake for the rows. OnDestroy lists the widgets in the same order, so a change here must be made
// there too.
void GarageMenuView::Awake() {
    if (_select) _buttonHandles[0] = _select->onClick.Connect([this] { SelectCar(); });
    if (_nextCar) _buttonHandles[1] = _nextCar->onClick.Connect([this] { NextCarAndUpdateValues(&CarSelectionView::NextCarGarage); });
    if (_prevCar) _buttonHandles[2] = _prevCar->onClick.Connect([this] { NextCarAndUpdateValues(&CarSelectionView::PrevCarGarage); });
    if (_engine) _rowHandles[0] = _engine->UpgradeValue.Connect([this](std::uint32_t price) { EngineOnUpgradeValue(price); });
    if (_handling) _rowHandles[1] = _handling->UpgradeValue.Connect([this](std::uint32_t price) { HandlingOnUpgradeValue(price); });
    if (_brake) _rowHandles[2] = _brake->UpgradeValue.Connect([this](std::uint32_t price) { BrakeOnUpgradeValue(price); });
    UpdateCarValues();
}

// The selected car or its levels may have changed while the panel was away, so the rows are filled
// again on each enabling.
void GarageMenuView::OnEnable() { UpdateCarValues(); }

void GarageMenuView::OnDestroy() {
    Engine::Button* buttons[] = {_select, _nextCar, _prevCar};
    Common::CarUpgradeItemView* rows[] = {_engine, _handling, _brake};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]) buttons[i]->onClick.Disconnect(_buttonHandles[i]);
        if (rows[i]) rows[i]->UpgradeValue.Disconnect(_rowHandles[i]);
    }
}

// Takes the step as a member pointer so that both arrows share one path. The step comes first
// because the rows are read from whichever car is selected after it.
void GarageMenuView::NextCarAndUpdateValues(void (CarSelectionView::*next)()) {
    if (_carSelectionView) (_carSelectionView->*next)();
    UpdateCarValues();
}

// Without a selection view or an upgrade configuration the rows keep what they last showed.
void GarageMenuView::UpdateCarValues() {
    if (!_carSelectionView) return;
    const CarUpgradeConfiguration* config = _carSelectionView->UpgradeConfiguration();
    if (!config) return;
    Common::CarUpgradeRows::Update({_engine, _handling, _brake}, _carSelectionView->SelectedCar(), *config);
}

// The price is the one the row sent, not one looked up here. The rows are refilled only when
// CarUpgradeRows reports success; a refused purchase leaves them as they are.
void GarageMenuView::Upgrade(int type, std::uint32_t price) {
    if (!_carSelectionView) return;
    const CarUpgradeConfiguration* config = _carSelectionView->UpgradeConfiguration();
    if (!config) return;
    if (Common::CarUpgradeRows::Upgrade(_carSelectionView->SelectedCar(), *config, static_cast<UpgradeType>(type), price,
                                        _noCurrencyView)) {
        UpdateCarValues();
    }
}

void GarageMenuView::EngineOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(UpgradeType::Engine), price); }
void GarageMenuView::HandlingOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(UpgradeType::Handling), price); }
void GarageMenuView::BrakeOnUpgradeValue(std::uint32_t price) { Upgrade(static_cast<int>(UpgradeType::Brake), price); }

// The panel hides and the rate request is made even when there is no selection view to carry out
// the selection.
void GarageMenuView::SelectCar() {
    if (_carSelectionView) _carSelectionView->SelectCar();
    Hide();
    Common::RateGameRequest::SetRateGame();
}

void GarageMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
