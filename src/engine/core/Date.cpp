/*
 * Does its arithmetic on std::chrono day counts, converting there and back, so month lengths and
 * leap years come from the library.
 */
#include "engine/core/Date.h"

#include <fmt/format.h>

#include <chrono>

namespace Korvan::Engine {

namespace {

std::chrono::sys_days ToDays(const Date& date) {
    return std::chrono::sys_days{std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
                                 std::chrono::day{static_cast<unsigned>(date.day)}};
}

}

bool Date::Valid(int year, int month, int day) {
    // The ranges are tested before chrono sees the values, because its month and day types cannot
    // hold large numbers faithfully.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
            std::chrono::day{static_cast<unsigned>(day)})
        .ok();
}

// Going through a day count carries over month ends: 2024-02-28 plus 2 days is 2024-03-01.
Date Date::AddDays(int days) const {
    const std::chrono::year_month_day ymd{ToDays(*this) + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int Date::DaysUntil(const Date& other) const { return static_cast<int>((ToDays(other) - ToDays(*this)).count()); }

std::string Date::ToIsoText() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

}
