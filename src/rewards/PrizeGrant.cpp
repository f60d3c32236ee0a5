/*
 * Translates a prize into a change of the stored records, and reads back the value that change
 * would move. Grant and Fingerprint must switch over the same kinds and look at the same record,
 * because PendingPrize compares fingerprints to decide whether a grant has happened.
 */
#include "rewards/PrizeGrant.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"

#include <algorithm>

namespace Korvan::Rewards {

using Common::Stores::Storage;

void PrizeGrant::Grant(const Prize& prize) {
    auto& storage = Storage::Instance();
    switch (prize.kind) {
        case Prize::Kind::Currency: storage.GameData().AddCurrency(prize.amount); break;
        case Prize::Kind::FreeUpgrades:
            storage.CarSettings().AddFreeUpgrades(prize.upgrade, static_cast<std::int32_t>(prize.amount));
            break;
        case Prize::Kind::Car: storage.CarSettings().UnlockLowestCar(); break;
    }
}

std::int64_t PrizeGrant::Fingerprint(const Prize& prize) {
    auto& storage = Storage::Instance();
    switch (prize.kind) {
        case Prize::Kind::Currency: return storage.GameData().Currency();
        case Prize::Kind::FreeUpgrades: {
            const auto& free = storage.CarSettings().FreeUpgrades();
            const auto it = free.find(prize.upgrade);
            // A kind with no entry yet reads as 0, so a first grant of 3 still shows as a change.
            return it == free.end() ? 0 : it->second;
        }
        case Prize::Kind::Car: {
            const auto& cars = storage.CarSettings().GetCars();
            // With cars 0 and 1 owned this gives 2; once car 2 is unlocked, the search moves on to
            // the next locked car or ends at -1.
            const auto car = std::find_if(cars.begin(), cars.end(), [](const auto& c) { return !c.unlocked; });
            return car == cars.end() ? -1 : car->id;
        }
    }
    return 0;
}

}
