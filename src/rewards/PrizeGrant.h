#pragma once
#include "rewards/Prize.h"

#include <cstdint>

namespace Korvan::Rewards {

// Pays prizes into the records and tells whether a payment has reached them.
class PrizeGrant final {
public:
    // Credits the prize through the records' own operations; each saves its record once.
    static void Grant(const Prize& prize);

    // The one value of the records that the prize changes: the currency, the free upgrades of its
    // kind, or the id of the car it would unlock (-1 when every car is owned). Granting changes it,
    // unless the grant changes nothing at all (a full purse, every car owned), in which case a
    // second grant changes nothing either.
    static std::int64_t Fingerprint(const Prize& prize);
};

}
