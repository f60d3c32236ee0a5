/*
 * Adds a console section that reads the main mixer's level whenever its callback runs, leaving the
 * section untouched if the parameter is not exposed.
 */
#include "engine/audio/AudioCommands.h"

#include "engine/app/AutomationConsole.h"
#include "engine/app/ConsoleJson.h"
#include "engine/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

namespace Korvan::Engine {

void AudioCommands::Register(AutomationConsole& console) {
    console.AddStateSection("volume", [](nlohmann::ordered_json& section) {
        float level = 0.0f;
        if (AudioMixer::Main().GetFloat(AudioMixer::kVolume, level)) section = ConsoleFloat(level);
    });
}

}
