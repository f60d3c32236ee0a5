#pragma once
#include "engine/core/Date.h"

#include <string>
#include <string_view>

namespace Korvan::Engine {

// How a culture writes a date and time by default: its short date pattern followed by its long
// time pattern ("1/31/2024 12:00:00 AM" in en-US, "31.01.2024 00:00:00" in de-DE), and how the
// general parse reads text back in it.
struct DateCulture {
    enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

    const char* name;  // "en-US"
    Order order;
    char separator;     // between the date's numbers
    bool padDay;        // "01" rather than "1"
    bool padMonth;
    bool twelveHour;    // a 12-hour clock with designators
    bool padHour;
    const char* am;     // designators of a 12-hour clock
    const char* pm;

    // The culture of a locale name ("de_DE.UTF-8" → de-DE; a language alone picks its first
    // culture; "", "C", "POSIX" and anything unknown give en-US).
    static const DateCulture& ForLocale(std::string_view locale);
    static const DateCulture& Named(std::string_view name);  // en-US when unknown
    static const DateCulture& EnUs();

    // The default text of date at midnight.
    std::string DefaultText(const Date& date) const;

    // The general parse: this culture's date, or year-first with '-', '/' or '.' (ISO 8601 and the
    // "u" form), each with an optional time of day, designator and zone. The date is read as
    // written: a "Z" or an offset is accepted but converts nothing. False for anything else or a
    // day that does not exist.
    bool Parse(std::string_view text, Date& out) const;
};

}
