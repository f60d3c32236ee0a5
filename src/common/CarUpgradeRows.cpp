/*
 * Joins the upgrade rule, built on the shared storage, to the row views: Update pushes levels,
 * prices and bars into them, and Upgrade asks the rule to buy. A row's index is its UpgradeType
 * value, so the array must keep that order.
 */
#include "common/CarUpgradeRows.h"

#include "common/CarUpgradeItemView.h"
#include "common/NoCurrencyView.h"
#include "common/stores/Car.h"
#include "common/stores/CarUpgradeRule.h"
#include "common/stores/Storage.h"

namespace Korvan::Common {

using Stores::CarUpgradeRule;

void CarUpgradeRows::Update(const Rows& rows, const Stores::Impls::Car& car, const MenuScene::CarUpgradeValues& config) {
    const CarUpgradeRule rule(Stores::Storage::Instance());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A missing row is skipped without shifting the others: row 2 is still type 2 when row 1
        // is null.
        if (!rows[i]) continue;
        const auto type = static_cast<UpgradeType>(i);
        rows[i]->UpdateValues(CarUpgradeRule::Level(car, type), rule.UpgradePrice(car, type), CarUpgradeRule::IsMaxLevel(car, type));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        const auto type = static_cast<UpgradeType>(i);
        const CarUpgradeRule::Progress progress = CarUpgradeRule::ProgressValues(config, type, CarUpgradeRule::Level(car, type));
        rows[i]->UpdateProgress(progress.current, progress.max);
    }
}

bool CarUpgradeRows::Upgrade(Stores::Impls::Car& car, const MenuScene::CarUpgradeValues& config, UpgradeType type,
                             std::uint32_t price, NoCurrencyView* notice) {
    CarUpgradeRule rule(Stores::Storage::Instance());
    // Buying does not refresh the rows; that takes another Update.
    if (rule.Apply(car, config, type, price)) return true;
    if (notice) notice->Show();
    return false;
}

}
