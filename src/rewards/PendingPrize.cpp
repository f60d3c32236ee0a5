/*
 * Carries a prize from counted to paid using two preference keys: the index owed and a fingerprint
 * noted just before granting. Callers put Mark and ForgetPayment into their own write; PayFrom
 * later looks the index up and Pay settles it.
 */
#include "rewards/PendingPrize.h"

#include "engine/core/Log.h"
#include "rewards/PrizeGrant.h"

#include <charconv>
#include <string>

namespace Korvan::Rewards {

using Engine::Prefs;

PendingPrize::PendingPrize(const char* key) : key_(key), beforeKey_(std::string(key) + "_before") {}

Prefs::Change PendingPrize::Mark(int index) const { return {key_, index}; }

Prefs::Change PendingPrize::ForgetPayment() const { return {beforeKey_, std::nullopt}; }

std::optional<int> PendingPrize::Index() const {
    // Presence of the key, not its value, tells whether something is owed, since index 0 is a
    // valid prize.
    if (!Prefs::HasKey(key_)) return std::nullopt;
    return Prefs::GetInt(key_, -1);
}

void PendingPrize::Pay(const Prize& prize) const {
    if (!Prefs::HasKey(key_)) return;
    const std::int64_t now = PrizeGrant::Fingerprint(prize);
    if (Prefs::HasKey(beforeKey_)) {
        const std::string before = Prefs::GetString(beforeKey_);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(before.data(), before.data() + before.size(), value);
        // Say 500 is owed and the note holds 1000. A purse now at 1500 means the grant arrived;
        // one still at 1000 means it did not, and it is granted below. An unreadable note counts
        // as no note.
        if (error == std::errc() && end == before.data() + before.size() && value != now) {
            // The grant reached the records before the last run ended; only the mark is left.
            Forget();
            return;
        }
    }
    // The note must precede the grant, or a crash between them would leave no sign of the payment.
    Prefs::SetString(beforeKey_, std::to_string(now));
    PrizeGrant::Grant(prize);
    Forget();
}

void PendingPrize::PayFrom(std::span<const Prize> prizes) const {
    const auto index = Index();
    if (!index) return;
    if (*index < 0 || static_cast<std::size_t>(*index) >= prizes.size()) {
        Engine::Log::Error("the pending prize {} of {} names none; dropping it", *index, key_);
        Forget();
        return;
    }
    Pay(prizes[static_cast<std::size_t>(*index)]);
}

// Both keys go in one write, so no fingerprint outlives its mark.
void PendingPrize::Forget() const { Prefs::Apply({{key_, std::nullopt}, {beforeKey_, std::nullopt}}); }

}
