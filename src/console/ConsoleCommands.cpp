/*
 * Assembles the game's automation console: each call adds commands, `state` sections or both.
 * Commands run later, when asked for, so the lambdas capture no game state and look it up at that
 * time. The order of the calls is part of the output, since sections print in the order they were
 * added.
 */
#include "console/ConsoleCommands.h"

#include "common/stores/DataState.h"
#include "console/ContinueCommand.h"
#include "console/CountsCommand.h"
#include "console/DrivingState.h"
#include "console/GameOverState.h"
#include "console/HashCommand.h"
#include "console/HudState.h"
#include "console/MenuState.h"
#include "console/PhysicsConsole.h"
#include "console/RewardsState.h"
#include "console/TextsCommand.h"
#include "console/TrafficState.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/ClockCommands.h"
#include "engine/core/Prefs.h"
#include "engine/audio/AudioCommands.h"
#include "engine/input/InputCommands.h"
#include "engine/services/ServiceCommands.h"
#include "engine/ui/UiCommands.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace Korvan::Console {

void RegisterConsole(Engine::AutomationConsole& console) {
    // Sections print in the order added here; each layer adds its own below.
    console.AddStateSection("data", [](nlohmann::ordered_json& section) { section = Common::Stores::DataState::Section(); });
    // Holds the console by reference, so the console must outlive the command registered on it.
    console.AddCommand("prefs", "prefs", [&console](const Engine::ConsoleArgs& args) {
        args.Expect(0, 0, "prefs");
        console.Out() << Engine::Prefs::ToJson() << '\n';
    });
    Engine::ClockCommands::Register(console);
    CountsCommand::Register(console);
    ContinueCommand::Register(console);
    TextsCommand::Register(console);
    HashCommand::Register(console);
    Engine::InputCommands::Register(console);
    PhysicsConsole::Register(console);
    // PlayerSection is overloaded and returns its JSON, while a section callback fills the one it
    // is given; the lambda joins the two. RivalSection needs the same.
    console.AddStateSection("player", [](nlohmann::ordered_json& section) { section = DrivingState::PlayerSection(); });
    console.AddStateSection("traffic", &TrafficState::Section);
    console.AddStateSection("rival", [](nlohmann::ordered_json& section) { section = DrivingState::RivalSection(); });
    console.AddStateSection("hud", &HudState::HudSection);
    console.AddStateSection("pause", &HudState::PauseSection);
    console.AddStateSection("gameOver", &GameOverState::Section);
    // The menu's panels first, then its reward panels beside them.
    console.AddStateSection("menu", [](nlohmann::ordered_json& section) {
        MenuState::Section(section);
        // With no menu the section stays null; merging rewards into it would make a menu appear
        // where there is none.
        if (section.is_null()) return;
        nlohmann::ordered_json rewards;
        RewardsState::Section(rewards);
        // The reward keys join the menu's own object at the same level. A key present in both
        // would take the reward's value, so the names must stay distinct.
        if (rewards.is_object()) section.update(rewards);
    });
    Engine::UiCommands::Register(console);
    Engine::AudioCommands::Register(console);    // state: volume
    Engine::ServiceCommands::Register(console);  // state: ads
}

}
