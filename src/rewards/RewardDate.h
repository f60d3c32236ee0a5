#pragma once
#include "engine/core/Date.h"

namespace Korvan::Rewards {

// The daily check shared by the reward track and the wheel, and the stored dates it reads.
class RewardDate final {
public:
    // Today's day of the month, else its month, else its year is greater than the stored one's.
    // Compared one after the other, not as one date: a clock set back within the year still
    // finds a greater day of the month.
    static bool IsDue(const Engine::Date& today, const Engine::Date& stored);

    // The date stored under key, read with the general parse. Absent: yesterday. A text that does
    // not parse (the locale changed, the file was edited) also counts as yesterday, so the reward
    // is due, and one error line says so.
    static Engine::Date Read(const char* key);
};

}
