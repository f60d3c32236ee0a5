#pragma once
#include "engine/core/Prefs.h"
#include "rewards/Prize.h"

#include <optional>
#include <span>
#include <string>

namespace Korvan::Rewards {

// A prize counted but not yet paid, kept in the preferences so that no moment of a crash can lose
// it or pay it twice. The day is counted in the same write that marks the prize (Mark). Paying
// first notes the fingerprint of the records, then grants, then clears the mark: after a crash
// between the grant and the clearing, a changed fingerprint shows the grant arrived.
class PendingPrize final {
public:
    // key holds the index of the item or segment; key + "_before" the fingerprint before paying.
    explicit PendingPrize(const char* key);

    // The change that marks index as pending, for the write that counts the day.
    Engine::Prefs::Change Mark(int index) const;
    // The change that forgets any half-finished payment, for that same write.
    Engine::Prefs::Change ForgetPayment() const;

    std::optional<int> Index() const;

    // Pays prize for the pending index (if any is pending) exactly once and clears the mark.
    void Pay(const Prize& prize) const;
    // Pays the pending index's prize from prizes; a mark that names none of them (an edited file)
    // is dropped with one error line.
    void PayFrom(std::span<const Prize> prizes) const;
    // Drops a mark that names no prize (an edited file), paying nothing.
    void Forget() const;

private:
    const char* key_;
    std::string beforeKey_;
};

}
