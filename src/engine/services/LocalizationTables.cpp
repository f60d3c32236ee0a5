/*
 * Turns a JSON text into nested maps and finds texts in them. Parse drops the old tables first,
 * then keeps every well-formed entry even if its neighbours are skipped. Find returns a pointer
 * into the maps, so it must not be kept across a Parse or Clear.
 */
#include "engine/services/LocalizationTables.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Korvan::Engine {

bool LocalizationTables::Parse(std::string_view text, std::string_view source) {
    tables_.clear();
    // With exceptions turned off, broken syntax yields a discarded value; that is not an object
    // either, so the check below catches both cases.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("localisation: {} is not a JSON object of tables; its texts are not used", source);
        return false;
    }
    for (const auto& [tableName, entries] : json.items()) {
        if (!entries.is_object()) {
            Log::Error("localisation: table {} of {} is not an object; it is skipped", tableName, source);
            continue;
        }
        Entries& table = tables_[tableName];
        for (const auto& [key, value] : entries.items()) {
            if (value.is_string()) {
                table[key] = value.get<std::string>();
            } else {
                Log::Error("localisation: {}/{} of {} is not a text; it is skipped", tableName, key, source);
            }
        }
    }
    return true;
}

const std::string* LocalizationTables::Find(std::string_view table, std::string_view key) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    const auto t = tables_.find(table);
    if (t == tables_.end()) return nullptr;
    const auto e = t->second.find(key);
    return e == t->second.end() ? nullptr : &e->second;
}

}
