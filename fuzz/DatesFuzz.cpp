// libFuzzer target: dates as the reward state stores them and as --date and the console's `clock`
// take them. Whatever the text, each culture's general parse refuses it or gives a day that exists,
// whose default text and "u" text that culture reads back to the same day; the exact YYYY-MM-DD
// form gives back its own text, which every culture reads as the same day; and stepping a parsed
// day by any count of days and back returns to it.
#include "engine/core/Calendar.h"
#include "engine/core/Date.h"
#include "engine/core/DateCulture.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using Korvan::Engine::Calendar;
using Korvan::Engine::Date;
using Korvan::Engine::DateCulture;

#define CHECK(condition) \
    if (!(condition)) std::abort()

namespace {

constexpr std::array<const char*, 13> kCultures{"en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "nl-NL",
                                                "pl-PL", "pt-BR", "ru-RU", "sv-SE", "ja-JP", "zh-CN"};

// As far as the clock command lets a day move.
constexpr std::int64_t kMaxDays = 3650000;

void CheckSteps(const Date& date, std::string_view text) {
    // The last bytes, as a count of days either way.
    std::int32_t raw = 0;
    std::memcpy(&raw, text.data() + text.size() - std::min<std::size_t>(text.size(), 4), std::min<std::size_t>(text.size(), 4));
    const int days = static_cast<int>(static_cast<std::int64_t>(raw) % (kMaxDays + 1));
    const Date moved = date.AddDays(days);
    CHECK(date.DaysUntil(moved) == days);
    CHECK(moved.AddDays(-days) == date);
    CHECK((days > 0) == (date < moved));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A locale name always picks one of the cultures.
    const DateCulture& ofLocale = DateCulture::ForLocale(text);
    CHECK(&DateCulture::Named(ofLocale.name) == &ofLocale);

    Date iso;
    const bool isIso = Calendar::ParseIsoDate(text, iso);
    if (isIso) {
        CHECK(iso.Valid() && iso.ToIsoText() == text);
        CheckSteps(iso, text);
    }
    for (const char* name : kCultures) {
        const DateCulture& culture = DateCulture::Named(name);
        CHECK(std::strcmp(culture.name, name) == 0);
        Date date;
        if (!culture.Parse(text, date)) {
            CHECK(!isIso);
            continue;
        }
        CHECK(date.Valid());
        if (isIso) CHECK(date == iso);
        Date back;
        CHECK(culture.Parse(culture.DefaultText(date), back) && back == date);
        CHECK(culture.Parse(Calendar::ToUniversalSortableText(date), back) && back == date);
        CheckSteps(date, text);
    }
    return 0;
}
