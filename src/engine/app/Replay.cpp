/*
 * Finds a setting by a linear search; of duplicates, the first wins.
 */
#include "engine/app/Replay.h"

namespace Korvan::Engine {

const std::string* ReplayHeader::Setting(std::string_view name) const {
    for (const auto& [key, value] : settings) {
        if (key == name) return &value;
    }
    return nullptr;
}

}
