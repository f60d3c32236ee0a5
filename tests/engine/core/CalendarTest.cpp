/*
 * Checks calendar dates without times: day arithmetic, which days exist, and how each culture
 * writes and reads a date. Date holds the plain value, DateCulture turns it into text and back,
 * and Calendar adds a current day and a current culture shared by the whole process. Tests that
 * change that shared state use the fixture, which puts it back; the others work on values alone.
 * Parsing is tested as strictly as writing, because a text that is misread would give a wrong day
 * without any error.
 */
#include "engine/core/Calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Korvan::Engine {
namespace {

// Today's date and the culture are static, so a test that left them changed would alter the ones
// after it. TearDown runs even when an assertion has ended the test early.
class CalendarTest : public testing::Test {
protected:
    void TearDown() override {
        Calendar::UseSystemClock();
        Calendar::SetCulture(DateCulture::EnUs());
    }
};

// Each row is checked both ways: adding the days gives the wanted date, and counting the days
// between the two gives the number back, sign included.
TEST(DateTest, ArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        Date from;
        int days;
        Date want;
    };
    const Case cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 1}},
        {{2024, 12, 31}, 1, {2025, 1, 1}},
        {{2025, 1, 1}, -1, {2024, 12, 31}},
        {{2024, 2, 28}, 1, {2024, 2, 29}},   // leap year
        {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{2100, 2, 28}, 1, {2100, 3, 1}},    // a century that is not a leap year
        {{2000, 2, 28}, 1, {2000, 2, 29}},   // one that is
        {{2024, 3, 1}, -366, {2023, 3, 1}},
        {{2024, 5, 5}, 0, {2024, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToIsoText() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.AddDays(c.days), c.want);
        EXPECT_EQ(c.from.DaysUntil(c.want), c.days);
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((Date{2024, 1, 31} < Date{2024, 2, 1}));
    // The order is strict: a date is not before itself.
    EXPECT_FALSE((Date{2024, 2, 1} < Date{2024, 2, 1}));
}

// Years run from 1 to 9999, months and days start at 1, and the length of a month depends on the
// year.
TEST(DateTest, OnlyDaysThatExistAreValid) {
    EXPECT_TRUE(Date::Valid(2024, 2, 29));
    EXPECT_FALSE(Date::Valid(2023, 2, 29));
    EXPECT_FALSE(Date::Valid(2024, 4, 31));
    EXPECT_FALSE(Date::Valid(2024, 13, 1));
    EXPECT_FALSE(Date::Valid(2024, 0, 1));
    EXPECT_FALSE(Date::Valid(2024, 1, 0));
    EXPECT_FALSE(Date::Valid(0, 1, 1));
    EXPECT_FALSE(Date::Valid(10000, 1, 1));
}

TEST(DateCultureTest, EachCultureWritesItsDefaultTextAndReadsItBack) {
    struct Case {
        const char* culture;
        const char* want;  // 5 March 2024 at midnight
    };
    const Case cases[] = {
        {"en-US", "3/5/2024 12:00:00 AM"}, {"en-GB", "05/03/2024 00:00:00"}, {"de-DE", "05.03.2024 00:00:00"},
        {"fr-FR", "05/03/2024 00:00:00"},  {"es-ES", "05/03/2024 0:00:00"},  {"nl-NL", "5-3-2024 00:00:00"},
        {"ru-RU", "05.03.2024 0:00:00"},   {"sv-SE", "2024-03-05 00:00:00"}, {"ja-JP", "2024/03/05 0:00:00"},
        {"zh-CN", "2024/3/5 0:00:00"},
    };
    // Day and month are both at most 12, so a culture that swapped them would still read a valid
    // date, 3 May, and only the comparison would show it. Both are also single digits, which
    // brings out the cultures that pad with zeros.
    const Date date{2024, 3, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.culture);
        const DateCulture& culture = DateCulture::Named(c.culture);
        // Makes sure the lookup gave the culture asked for before its texts are judged.
        ASSERT_STREQ(culture.name, c.culture);
        EXPECT_EQ(culture.DefaultText(date), c.want);
        Date back;
        ASSERT_TRUE(culture.Parse(c.want, back));
        EXPECT_EQ(back, date);
        // Every culture reads the "u" form too, as written.
        ASSERT_TRUE(culture.Parse("2024-03-05 00:00:00Z", back));
        EXPECT_EQ(back, date);
    }
}

// The day is taken as it stands in the text: a time or an offset after it is checked but never
// moves it. The month comes first in en-US unless the year leads, and the whole text must be used
// up apart from spaces around it.
TEST(DateCultureTest, TheGeneralParseReadsTheDateAsWrittenAndRejectsWhatIsNoDate) {
    const DateCulture& us = DateCulture::EnUs();
    struct Case {
        const char* text;
        bool ok;
        Date want;
    };
    const Case cases[] = {
        {"2024-01-31 00:00:00Z", true, {2024, 1, 31}},  // "u": no shift to the previous day west of Greenwich
        {"2024-01-31T23:59:59Z", true, {2024, 1, 31}},
        {"2024-01-31T10:00:00+05:00", true, {2024, 1, 31}},
        {"2024-01-31", true, {2024, 1, 31}},
        {"1/31/2024", true, {2024, 1, 31}},
        {"01/31/2024 11:30 PM", true, {2024, 1, 31}},
        {"  1/31/2024 12:00:00 am  ", true, {2024, 1, 31}},
        {"1/31/24", true, {2024, 1, 31}},
        {"1/31/99", true, {1999, 1, 31}},
        {"2/29/2024 12:00:00 AM", true, {2024, 2, 29}},
        {"", false, {}},
        {"yesterday", false, {}},
        {"2/30/2024 12:00:00 AM", false, {}},   // no such day
        {"13/1/2024", false, {}},               // month 13
        {"31.01.2024 00:00:00", false, {}},     // a German text read in en-US
        {"1/31/2024 13:00:00 PM", false, {}},
        {"1/31/2024 12:60:00", false, {}},
        {"1/31/2024 12:00:00 AM trailing", false, {}},
        {"1/31/202", false, {}},
        {"2024-1-31x", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a date that no row wants, so the check below also proves that a failed parse
        // leaves the caller's date alone.
        Date out{1, 1, 1};
        EXPECT_EQ(us.Parse(c.text, out), c.ok);
        EXPECT_EQ(out, (c.ok ? c.want : Date{1, 1, 1}));
    }
}

// The encoding after the dot and the modifier after the @ are dropped. An unlisted country falls
// back to its language, so de_AT gives de-DE, and an unknown language, C, POSIX or an empty name
// gives en-US.
TEST(DateCultureTest, TheLocaleNamesTheCulture) {
    struct Case {
        const char* locale;
        const char* want;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"en_GB.UTF-8", "en-GB"}, {"de_AT.UTF-8", "de-DE"}, {"fr", "fr-FR"},
        {"en_US", "en-US"},       {"C", "en-US"},           {"POSIX", "en-US"},       {"", "en-US"},
        {"xx_YY", "en-US"},       {"sv_SE@euro", "sv-SE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_STREQ(DateCulture::ForLocale(c.locale).name, c.want);
    }
}

TEST_F(CalendarTest, TodayIsFixedAndMovedByTheRunAndOtherwiseTheSystemClocksLocalDate) {
    EXPECT_FALSE(Calendar::IsFixed());
    // The real date cannot be known here, so the test asks only for a day that exists.
    EXPECT_TRUE(Calendar::Today().Valid());
    Calendar::SetToday({2024, 12, 31});
    EXPECT_EQ(Calendar::Today(), (Date{2024, 12, 31}));
    Calendar::AdvanceDays(1);
    EXPECT_EQ(Calendar::Today(), (Date{2025, 1, 1}));
    // From 1 January, 31 days back is 1 December and 9 more is 22 November.
    Calendar::AdvanceDays(-40);
    EXPECT_EQ(Calendar::Today(), (Date{2024, 11, 22}));
    Calendar::UseSystemClock();
    EXPECT_FALSE(Calendar::IsFixed());
}

TEST_F(CalendarTest, TheTextFormsFollowTheCulture) {
    Calendar::SetCulture(DateCulture::Named("de-DE"));
    EXPECT_EQ(Calendar::ToDefaultText({2024, 1, 31}), "31.01.2024 00:00:00");
    // This form stays the same whatever the culture, so a date saved in it can be read after the
    // culture changes.
    EXPECT_EQ(Calendar::ToUniversalSortableText({2024, 1, 31}), "2024-01-31 00:00:00Z");
    Date out;
    EXPECT_TRUE(Calendar::Parse("31.01.2024 00:00:00", out));
    EXPECT_FALSE(Calendar::Parse("1/31/2024 12:00:00 AM", out));  // the locale changed since it was written
}

// Unlike the general parse, this takes only four, two and two digits joined by dashes, with
// nothing before or after, not even a space. No shared state is touched, so no fixture is needed.
TEST(CalendarIsoTest, OnlyAnExactDayThatExistsIsTaken) {
    Date out;
    EXPECT_TRUE(Calendar::ParseIsoDate("2025-01-01", out));
    EXPECT_EQ(out, (Date{2025, 1, 1}));
    for (const char* bad : {"2025-1-1", "2025-02-30", "20250101", "2025-01-01 ", "x025-01-01", "", "2025/01/01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Calendar::ParseIsoDate(bad, out));
    }
}

}
}
