/*
 * Reads stored reward dates and decides whether a new day has come. Every fallback is yesterday,
 * which IsDue always accepts, even across a month or year end.
 */
#include "rewards/RewardDate.h"

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <set>
#include <string>

namespace Korvan::Rewards {

using Engine::Calendar;
using Engine::Date;
using Engine::Prefs;

bool RewardDate::IsDue(const Date& today, const Date& stored) {
    if (today.day > stored.day) return true;
    // From 31 March to 1 April the day drops from 31 to 1, and the greater month makes it due.
    if (today.month > stored.month) return true;
    return today.year > stored.year;
}

Date RewardDate::Read(const char* key) {
    const Date yesterday = Calendar::Today().AddDays(-1);
    if (!Prefs::HasKey(key)) return yesterday;
    const std::string text = Prefs::GetString(key);
    Date stored;
    if (Calendar::Parse(text, stored)) return stored;
    // Read every frame by the panels: say it once per text.
    static std::set<std::string> reported;
    // The set keys on name and text together, so a different bad text under the same key is
    // reported again.
    if (reported.insert(std::string(key) + '\n' + text).second) {
        Engine::Log::Error("the stored date \"{}\" of {} is no date in {}; counting it as yesterday", text, key,
                           Calendar::Culture().name);
    }
    return yesterday;
}

}
