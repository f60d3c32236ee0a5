/*
 * Adds one console command that reads or moves the Calendar's date. A single handler serves all
 * three forms: it checks the words, changes the Calendar if asked, then prints the date it reads
 * back, so a successful change and a plain query end in the same JSON line.
 */
#include "engine/app/ClockCommands.h"

#include "engine/app/AutomationConsole.h"
#include "engine/core/Calendar.h"

#include <fmt/format.h>

#include <limits>
#include <ostream>

namespace Korvan::Engine {

namespace {

constexpr const char* kUsage = "clock | clock set YYYY-MM-DD | clock advance DAYS";
constexpr long long kMaxDays = 3650000;  // about 10,000 years: beyond, no date exists

}

void ClockCommands::Register(AutomationConsole& console) {
    console.AddCommand("clock", kUsage, [&console](const ConsoleArgs& args) {
        args.Expect(0, 2, kUsage);
        // Expect lets one word through, since it lies between 0 and 2, but `clock set` without its
        // value is no form.
        if (args.Count() == 1) throw ConsoleError(fmt::format("usage: {}", kUsage));
        if (args.Count() == 2) {
            if (args.Text(0) == "set") {
                Date date;
                if (!Calendar::ParseIsoDate(args.Text(1), date)) {
                    throw ConsoleError(fmt::format("'{}' is no date YYYY-MM-DD", args.Text(1)));
                }
                Calendar::SetToday(date);
            } else if (args.Text(0) == "advance") {
                const long long days = args.Integer(1);
                // The range check comes first so that the cast to int keeps the number: 5000000000
                // stops here, while 3650000 fits. Valid then tries the target date before the
                // Calendar is moved.
                if (days < -kMaxDays || days > kMaxDays || !Calendar::Today().AddDays(static_cast<int>(days)).Valid()) {
                    throw ConsoleError(fmt::format("advancing by {} days leaves the calendar", days));
                }
                Calendar::AdvanceDays(static_cast<int>(days));
            } else {
                throw ConsoleError(fmt::format("no clock command '{}' (usage: {})", args.Text(0), kUsage));
            }
        }
        console.Out() << fmt::format(R"({{"today":"{}"}})", Calendar::Today().ToIsoText()) << '\n';
    });
}

}
