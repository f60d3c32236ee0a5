/*
 * Keeps a fixed table of cultures, picks one by name or locale, and turns dates into text and back
 * by its rules. Parse reads the date with a Scanner, year first or in the culture's own order,
 * then hands the same Scanner to TimeOfDay, which accepts the text only if nothing is left over.
 * Lookups return references into the static table, so they stay valid for the whole run, and a
 * failed lookup gives en-US.
 */
#include "engine/core/DateCulture.h"

#include <fmt/format.h>

#include <array>
#include <cctype>

namespace Korvan::Engine {

namespace {

using Order = DateCulture::Order;

// Row order matters. EnUs returns the first row, and when only the language matches, the earliest
// row with it wins: "en_AU" has no row of its own and gets en-US, not en-GB.
constexpr std::array<DateCulture, 13> kCultures{{
    {"en-US", Order::MonthDayYear, '/', false, false, true, false, "AM", "PM"},
    {"en-GB", Order::DayMonthYear, '/', true, true, false, true, "AM", "PM"},
    {"de-DE", Order::DayMonthYear, '.', true, true, false, true, "", ""},
    {"fr-FR", Order::DayMonthYear, '/', true, true, false, true, "", ""},
    {"es-ES", Order::DayMonthYear, '/', true, true, false, false, "", ""},
    {"it-IT", Order::DayMonthYear, '/', true, true, false, true, "", ""},
    {"nl-NL", Order::DayMonthYear, '-', false, false, false, true, "", ""},
    {"pl-PL", Order::DayMonthYear, '.', true, true, false, true, "", ""},
    {"pt-BR", Order::DayMonthYear, '/', true, true, false, true, "", ""},
    {"ru-RU", Order::DayMonthYear, '.', true, true, false, false, "", ""},
    {"sv-SE", Order::YearMonthDay, '-', true, true, false, true, "", ""},
    {"ja-JP", Order::YearMonthDay, '/', true, true, false, false, "", ""},
    {"zh-CN", Order::YearMonthDay, '/', false, false, false, false, "", ""},
}};

// Ignores case. The casts to unsigned char are needed because tolower is undefined for negative
// char values.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Reads text left to right; every read leaves the position unchanged when it fails.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // The '\0' at the end matches none of the characters the parsers ask for, so Take needs no end
    // check of its own.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpaces() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // 1 to maxDigits digits; digits says how many were read.
    bool Number(int maxDigits, int& value, int& digits) {
        std::size_t end = pos_;
        value = 0;
        while (end < text_.size() && end - pos_ < static_cast<std::size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(text_[end]))) {
            value = value * 10 + (text_[end] - '0');
            ++end;
        }
        digits = static_cast<int>(end - pos_);
        // A run longer than maxDigits fails instead of being split: with a limit of 2, "123" is
        // refused, not read as 12. The position moves only on success, but value and digits are
        // overwritten either way.
        if (digits == 0 || (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))) return false;
        pos_ = end;
        return true;
    }
    bool Number(int maxDigits, int& value) {
        int digits = 0;
        return Number(maxDigits, value, digits);
    }
    bool Word(std::string_view word) {
        // An empty word never matches. Without that test, a culture with no designators would seem
        // to find one in front of any text and have its hours limited to 1..12.
        if (word.empty() || text_.size() - pos_ < word.size() || !SameLetters(text_.substr(pos_, word.size()), word)) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A two-digit year as the general parse reads one: 00..49 this century, 50..99 the last.
int FullYear(int year, int digits) {
    // 24 becomes 2024 and 87 becomes 1987; a year of any other length is taken as written.
    if (digits != 2) return year;
    return year <= 49 ? 2000 + year : 1900 + year;
}

// What may follow the date: a time of day, a designator, a zone. Only checked, never applied.
bool TimeOfDay(Scanner& in, const DateCulture& culture) {
    in.SkipSpaces();
    // The time is optional, so a bare date passes.
    if (in.AtEnd()) return true;
    in.Take('T');
    int hour = 0, minute = 0, second = 0;
    // The hour's range is left for later, since it depends on whether a designator follows.
    if (!in.Number(2, hour) || !in.Take(':') || !in.Number(2, minute) || minute > 59) return false;
    if (in.Take(':')) {
        if (!in.Number(2, second) || second > 59) return false;
        if (in.Take('.')) {
            int fraction = 0;
            if (!in.Number(7, fraction)) return false;
        }
    }
    in.SkipSpaces();
    // The culture's own designators are tried first, then plain AM and PM, which every culture
    // accepts.
    const bool designator = in.Word(culture.am) || in.Word(culture.pm) || in.Word("AM") || in.Word("PM");
    // With a designator the hour is 1..12, so "0:30 AM" fails; without one it is 0..23.
    if (designator ? (hour < 1 || hour > 12) : hour > 23) return false;
    in.SkipSpaces();
    if (in.Take('Z')) {
        in.SkipSpaces();
        return in.AtEnd();
    }
    if (in.Take('+') || in.Take('-')) {
        int zoneHours = 0, zoneMinutes = 0;
        // The zone's minutes are optional: both "+02" and "+02:00" pass.
        if (!in.Number(2, zoneHours) || zoneHours > 14) return false;
        if (in.Take(':') && (!in.Number(2, zoneMinutes) || zoneMinutes > 59)) return false;
    }
    in.SkipSpaces();
    return in.AtEnd();
}

}

const DateCulture& DateCulture::EnUs() { return kCultures[0]; }

const DateCulture& DateCulture::Named(std::string_view name) {
    for (const auto& culture : kCultures) {
        if (SameLetters(culture.name, name)) return culture;
    }
    return EnUs();
}

const DateCulture& DateCulture::ForLocale(std::string_view locale) {
    // Cuts off the encoding and modifier, then splits language from region: "de_AT.UTF-8" leaves
    // "de_AT", whose language is "de". No row is named de-AT, so the second loop settles on de-DE.
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view base = locale.substr(0, end);
    const std::size_t mark = base.find_first_of("_-");
    const std::string_view language = base.substr(0, mark);
    if (language.empty()) return EnUs();
    if (mark != std::string_view::npos) {
        const std::string name = fmt::format("{}-{}", language, base.substr(mark + 1));
        for (const auto& culture : kCultures) {
            if (SameLetters(culture.name, name)) return culture;
        }
    }
    for (const auto& culture : kCultures) {
        // Table names start with a two-letter language, so only a language of that length can
        // match; the locale "C" falls through to en-US.
        if (SameLetters(std::string_view(culture.name).substr(0, 2), language) && language.size() == 2) return culture;
    }
    return EnUs();
}

std::string DateCulture::DefaultText(const Date& date) const {
    const std::string day = padDay ? fmt::format("{:02}", date.day) : fmt::format("{}", date.day);
    const std::string month = padMonth ? fmt::format("{:02}", date.month) : fmt::format("{}", date.month);
    const std::string year = fmt::format("{:04}", date.year);
    std::string text;
    switch (order) {
        // Argument 0 is the separator, used twice. Unpadded with '/', 31 January 2024 gives
        // "1/31/2024" here.
        case Order::MonthDayYear: text = fmt::format("{1}{0}{2}{0}{3}", separator, month, day, year); break;
        case Order::DayMonthYear: text = fmt::format("{1}{0}{2}{0}{3}", separator, day, month, year); break;
        case Order::YearMonthDay: text = fmt::format("{1}{0}{2}{0}{3}", separator, year, month, day); break;
    }
    // Midnight is 12 on a twelve-hour clock and 0 on the other.
    if (twelveHour) return fmt::format("{} 12:00:00 {}", text, am);
    return fmt::format("{} {}:00:00", text, padHour ? "00" : "0");
}

bool DateCulture::Parse(std::string_view text, Date& out) const {
    Scanner in(text);
    in.SkipSpaces();
    int first = 0, firstDigits = 0;
    if (!in.Number(4, first, firstDigits)) return false;
    Date date;
    const char sep = in.Peek();
    // Four digits followed by a separator mean a year in every culture, whatever its own order.
    if (firstDigits == 4 && (sep == '-' || sep == '/' || sep == '.' || sep == separator)) {
        // Year first: ISO 8601, the "u" form, or a year-first culture.
        in.Take(sep);
        date.year = first;
        // The second separator must repeat the first: "2024-01/31" is refused.
        if (!in.Number(2, date.month) || !in.Take(sep) || !in.Number(2, date.day)) return false;
    } else if (order == Order::YearMonthDay) {
        return false;
    } else {
        int second = 0, third = 0, yearDigits = 0;
        if (!in.Take(separator) || !in.Number(2, second) || !in.Take(separator) || !in.Number(4, third, yearDigits)) {
            return false;
        }
        // Number lets through one to four digits, but a year such as "5" or "024" is refused.
        if (yearDigits != 2 && yearDigits != 4) return false;
        date.year = FullYear(third, yearDigits);
        // "03/04/2024" is 4 March when the month comes first and 3 April when the day does.
        date.month = order == Order::MonthDayYear ? first : second;
        date.day = order == Order::MonthDayYear ? second : first;
        // The first number was read with room for a year; as a day or month, "031" is too long.
        if (firstDigits > 2) return false;
    }
    // The day must exist and the rest of the text must be a valid time before out is written, so a
    // failed parse leaves it as it was.
    if (!date.Valid() || !TimeOfDay(in, *this)) return false;
    out = date;
    return true;
}

}
