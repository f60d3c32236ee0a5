/*
 * Adds a console command that takes no arguments, computes the state digest afresh on each call
 * and prints its line.
 */
#include "console/HashCommand.h"

#include "console/StateDigest.h"
#include "engine/app/AutomationConsole.h"

#include <ostream>

namespace Korvan::Console {

void HashCommand::Register(Engine::AutomationConsole& console) {
    console.AddCommand("hash", "hash", [&console](const Engine::ConsoleArgs& args) {
        args.Expect(0, 0, "hash");
        console.Out() << StateDigest::Line(StateDigest::Of(console.App())) << '\n';
    });
}

}
