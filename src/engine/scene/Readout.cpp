/*
 * Stores what a behaviour reports as typed values in the order added; nothing merges or replaces
 * an earlier field.
 */
#include "engine/scene/Readout.h"

#include <utility>

namespace Korvan::Engine {

void Readout::Add(std::string key, std::string value) { fields_.push_back({std::move(key), std::move(value)}); }

void Readout::Add(std::string key, double value) { fields_.push_back({std::move(key), value}); }

void Readout::Add(std::string key, bool value) { fields_.push_back({std::move(key), value}); }

void Readout::AddRaw(std::string key, std::string json) {
    fields_.push_back({std::move(key), RawJson{std::move(json)}});
}

// Finds the first match if a key was added twice. The pointer lasts until the next Add or Clear.
const Readout::Value* Readout::Get(std::string_view key) const {
    for (const auto& field : fields_) {
        if (field.key == key) return &field.value;
    }
    return nullptr;
}

}
