/*
 * Checks when a stored reward date makes a new reward due, and how that date is read back from its
 * text. The rule is tested on plain dates; the reading needs preferences in a temporary directory,
 * a fixed culture and a fixed today.
 */
#include "rewards/RewardDate.h"

#include "engine/core/Calendar.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace Korvan::Rewards {
namespace {

using Engine::Calendar;
using Engine::Date;
using Engine::Prefs;

// A reward is due as soon as one of day, month or year is greater than the stored one; this is not
// a calendar comparison. Stored 10 Feb and today 20 Jan is due because 20 > 10, while stored 20
// March and today 10 March is not.
TEST(RewardDateTest, ComparesTheDayThenTheMonthThenTheYear) {
    struct Case {
        const char* what;
        Date stored, today;
        bool due;
    };
    const Case cases[] = {
        {"next day", {2025, 3, 9}, {2025, 3, 10}, true},
        {"same day", {2025, 3, 10}, {2025, 3, 10}, false},
        {"31 Jan to 1 Feb: the month is greater", {2025, 1, 31}, {2025, 2, 1}, true},
        {"31 Dec to 1 Jan: the year is greater", {2024, 12, 31}, {2025, 1, 1}, true},
        {"clock set back within the year: the day is greater", {2025, 2, 10}, {2025, 1, 20}, true},
        {"clock set back within the month", {2025, 3, 20}, {2025, 3, 10}, false},
        {"clock set back a year to a smaller day", {2026, 3, 20}, {2025, 3, 10}, false},
        {"a gap of months", {2024, 6, 15}, {2025, 3, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // IsDue takes today first, whereas the table lists the stored date first.
        EXPECT_EQ(RewardDate::IsDue(c.today, c.stored), c.due);
    }
}

class StoredDateTest : public testing::Test {
protected:
    StoredDateTest() {
        Engine::Paths::SetDataDir(dir.Path());
        Prefs::Reload();
        Calendar::SetCulture(Engine::DateCulture::EnUs());
        // On 1 March yesterday is 28 February, so the fallback date also has to cross a month's
        // end.
        Calendar::SetToday({2025, 3, 1});
    }
    ~StoredDateTest() override {
        Calendar::UseSystemClock();
        Prefs::Reload();
        Engine::Paths::Reset();
    }
    // Destroyed after the destructor's body, so the directory still exists while Prefs reloads
    // there.
    Korvan::Testing::TempDir dir;
};

TEST_F(StoredDateTest, ReadsBothStoredFormsAsWrittenAndTakesYesterdayForWhatIsNoDate) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: absent
        Date want;
        bool error;
    };
    const Case cases[] = {
        {"absent", nullptr, {2025, 2, 28}, false},
        {"the culture's default text", "2/14/2025 12:00:00 AM", {2025, 2, 14}, false},
        {"the \"u\" form, read as written", "2025-02-14 00:00:00Z", {2025, 2, 14}, false},
        {"a German text after a change of locale", "14.02.2025 00:00:00", {2025, 2, 28}, true},
        {"an edited file", "soon", {2025, 2, 28}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            Prefs::SetString("last_rotated_wheel", c.text);
        } else {
            Prefs::DeleteKey("last_rotated_wheel");
        }
        // Made anew for each row, so the count covers this row alone.
        Korvan::Testing::LogCapture log;
        EXPECT_EQ(RewardDate::Read("last_rotated_wheel"), c.want);
        // The second read of the same bad text must stay silent, yet "soon" is reported although
        // the German text under the same key already was.
        RewardDate::Read("last_rotated_wheel");
        EXPECT_EQ(log.Errors().size(), c.error ? 1u : 0u) << "one line, however often it is read";
    }
}

}
}
