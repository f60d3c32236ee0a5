/*
 * Decides which day the game takes as today and passes text conversions to the current culture.
 * The day and the culture live in static members shared by all callers, so a change made by one is
 * seen by the rest until UseSystemClock or SetCulture.
 */
#include "engine/core/Calendar.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

namespace Korvan::Engine {

Date Calendar::SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A fixed day wins over a held one, and the system clock is read only when neither is set.
Date Calendar::Today() { return fixed_ ? *fixed_ : held_ ? *held_ : SystemToday(); }

void Calendar::SetToday(const Date& date) { fixed_ = date; }

void Calendar::AdvanceDays(int days) { fixed_ = Today().AddDays(days); }

void Calendar::UseSystemClock() {
    fixed_.reset();
    held_.reset();
}

const DateCulture& Calendar::Culture() {
    if (culture_ == nullptr) {
        const char* locale = nullptr;
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(name);
            if (value != nullptr && *value != '\0') {
                locale = value;
                break;
            }
        }
        // Kept from then on, so later changes to the environment have no effect.
        culture_ = &DateCulture::ForLocale(locale != nullptr ? locale : "");
    }
    return *culture_;
}

// Only the address is kept, so the culture must outlive its use here.
void Calendar::SetCulture(const DateCulture& culture) { culture_ = &culture; }

std::string Calendar::ToDefaultText(const Date& date) { return Culture().DefaultText(date); }

std::string Calendar::ToUniversalSortableText(const Date& date) {
    return fmt::format("{} 00:00:00Z", date.ToIsoText());
}

bool Calendar::Parse(std::string_view text, Date& out) { return Culture().Parse(text, out); }

bool Calendar::ParseIsoDate(std::string_view text, Date& out) {
    // The length test comes first and keeps the indexes below within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < lengths[i]; ++k) {
            const char c = text[static_cast<std::size_t>(starts[i] + k)];
            if (c < '0' || c > '9') return false;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    // Digits alone are not enough: 2023-02-29 gets this far and is refused, leaving out untouched.
    if (!Date::Valid(parts[0], parts[1], parts[2])) return false;
    out = {parts[0], parts[1], parts[2]};
    return true;
}

}
