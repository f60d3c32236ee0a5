#pragma once
#include "engine/core/Date.h"
#include "engine/core/DateCulture.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The game's calendar: today's local date and the culture's conversions between dates and text.
// Today is the system clock's local date unless a run fixed it (--date, the console's `clock`);
// nothing else in the game reads the system clock for a date.
class Calendar final {
public:
    static Date Today();
    static void SetToday(const Date& date);
    // Moves today by days (negative: back), fixing it from then on.
    static void AdvanceDays(int days);
    // Back to the system clock (tests).
    static void UseSystemClock();
    static bool IsFixed() { return fixed_.has_value(); }
    // The system clock's local date now, whatever is fixed or held.
    static Date SystemToday();
    // Until the next call, the system clock's day is this one (nullopt: read it each time): a
    // recording reads the clock once a frame and a replay gives back what it read.
    static void HoldSystemDate(std::optional<Date> date) { held_ = date; }

    // The culture of the locale (LC_ALL, LC_TIME, then LANG), chosen on first use.
    static const DateCulture& Culture();
    static void SetCulture(const DateCulture& culture);

    // The culture's default date-and-time text of date at midnight.
    static std::string ToDefaultText(const Date& date);
    // The "u" form: "2024-01-31 00:00:00Z".
    static std::string ToUniversalSortableText(const Date& date);
    // The culture's general parse (see DateCulture::Parse); the date is read as written.
    static bool Parse(std::string_view text, Date& out);
    // Exactly YYYY-MM-DD, a day that exists: what --date and `clock set` take.
    static bool ParseIsoDate(std::string_view text, Date& out);

private:
    static inline std::optional<Date> fixed_;
    static inline std::optional<Date> held_;
    static inline const DateCulture* culture_ = nullptr;
};

}
