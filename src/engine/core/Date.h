#pragma once
#include <string>

namespace Korvan::Engine {

// A calendar day of the proleptic Gregorian calendar, with no time and no time zone.
struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // A day that exists: month 1..12, day within its month, year 1..9999.
    static bool Valid(int year, int month, int day);
    bool Valid() const { return Valid(year, month, day); }

    // The day `days` later (earlier when negative).
    Date AddDays(int days) const;
    // Days from this date to other: positive when other is later.
    int DaysUntil(const Date& other) const;

    // YYYY-MM-DD.
    std::string ToIsoText() const;

    bool operator==(const Date&) const = default;
    bool operator<(const Date& other) const { return DaysUntil(other) > 0; }
};

}
