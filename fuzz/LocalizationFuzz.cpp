// libFuzzer target: a language's string tables. Whatever the bytes, the tables are refused or read
// into texts that a lookup finds and that write out and read back the same; and a locale name gives
// a language of letters only, since it becomes a table's file name.
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/services/LocalizationTables.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

using Korvan::Engine::Localization;
using Korvan::Engine::LocalizationTables;

#define CHECK(condition) \
    if (!(condition)) std::abort()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string language = Localization::LanguageOfLocale(text);
    for (const char c : language) CHECK(c >= 'a' && c <= 'z');

    LocalizationTables tables;
    if (!tables.Parse(text, "fuzz")) {
        CHECK(tables.All().empty());
        return 0;
    }
    nlohmann::json written = nlohmann::json::object();
    for (const auto& [table, entries] : tables.All()) {
        written[table] = nlohmann::json::object();
        for (const auto& [key, value] : entries) {
            const std::string* found = tables.Find(table, key);
            CHECK(found && *found == value);
            written[table][key] = value;
        }
        CHECK(!tables.Find(table, "\x01no such key"));
    }
    LocalizationTables again;
    CHECK(again.Parse(written.dump(), "fuzz again"));
    CHECK(again.All() == tables.All());
    return 0;
}
