/*
 * Collects key and value pairs in the order they are added, with text, numbers, flags and
 * ready-made JSON kept as distinct kinds.
 */
#include "engine/scene/Inspection.h"

#include <utility>

namespace Korvan::Engine {

void Inspection::Add(std::string key, std::string value) { entries_.push_back({std::move(key), std::move(value)}); }

void Inspection::Add(std::string key, double value) { entries_.push_back({std::move(key), value}); }

void Inspection::Add(std::string key, bool value) { entries_.push_back({std::move(key), value}); }

void Inspection::AddRaw(std::string key, std::string json) {
    entries_.push_back({std::move(key), RawJson{std::move(json)}});
}

// A linear search: with a key added twice, the first entry wins.
const Inspection::Value* Inspection::Get(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

}
