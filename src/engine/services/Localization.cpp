/*
 * Picks a language, reads its tables with the English ones behind them, and answers a lookup from
 * the first, then the second, then with the key itself. Load does the picking and reading, both
 * when the service is claimed and when a live one gets another preferred language. Update only
 * marks the initialisation as done, so texts can be looked up before that.
 */
#include "engine/services/Localization.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace Korvan::Engine {

namespace {

std::filesystem::path TablesDir() { return Paths::AssetsDir() / "localization"; }

}

void Localization::Claimed() { Load(); }

void Localization::Update() {
    // A frame after the tables were read, like a service that answers later.
    if (!initialization_.IsDone()) initialization_.Finish();
}

void Localization::SetPreferredLanguage(std::string language) {
    preferred_ = std::move(language);
    // Without a live service the preference just waits in its static field until Claimed loads the
    // tables; nothing is created here.
    if (Localization* live = Existing()) live->Load();
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
    // The cut is at the first of the three marks: "pt.UTF-8" gives "pt", and "C.UTF-8" gives "C",
    // which is turned down below. With no mark, end is npos and the whole name is taken.
    const std::size_t end = locale.find_first_of("_.@");
    std::string language(locale.substr(0, end));
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return std::tolower(c); });
    if (language == "c" || language == "posix") return {};
    const bool letters = std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!letters) return {};
    return language;
}

std::string Localization::SystemLanguage() {
    // POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C
        // gives "" even if LANG names a language.
        if (value && *value) return LanguageOfLocale(value);
    }
    return {};
}

std::vector<std::string> Localization::AvailableLanguages() {
    std::vector<std::string> languages;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(TablesDir(), ec)) {
        if (entry.path().extension() == ".json") languages.push_back(entry.path().stem().string());
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

bool Localization::ReadTables(const std::string& language, LocalizationTables& out) {
    // Cleared before reading, so a failed read leaves no texts of the previous language behind.
    out.Clear();
    const auto path = TablesDir() / (language + ".json");
    std::string text, error;
    if (Files::ReadAll(path, text, error) != Files::ReadStatus::Ok) {
        if (!error.empty()) Log::Error("localisation: {}", error);
        return false;
    }
    return out.Parse(text, path.string());
}

void Localization::Load() {
    // The preferred name goes through the same filter as a locale, since it becomes part of a file
    // name: "de_DE" gives "de", while "../x" is cut at its first dot to "" and ends up as English.
    std::string wanted = preferred_.empty() ? SystemLanguage() : LanguageOfLocale(preferred_);
    if (wanted.empty()) wanted = kFallbackLanguage;
    // Entries missing in the new language are to be logged again, even if they were reported for
    // the old one.
    reported_.clear();
    // When the language is English the fallback is not read again, so it must be emptied here.
    fallback_.Clear();
    if (wanted != kFallbackLanguage && !Files::Exists(TablesDir() / (wanted + ".json"))) {
        Log::Info("localisation: no texts in '{}'; using English", wanted);
        wanted = kFallbackLanguage;
    }
    language_ = wanted;
    ReadTables(language_, tables_);
    if (language_ != kFallbackLanguage) ReadTables(kFallbackLanguage, fallback_);
    Log::Info("localisation: language '{}'", language_);
}

const std::string& Localization::GetLocalizedString(std::string_view table, std::string_view key) {
    if (const std::string* text = tables_.Find(table, key)) return *text;
    std::string id = fmt::format("{}/{}", table, key);
    const bool first = reported_.find(id) == reported_.end();
    if (const std::string* text = fallback_.Find(table, key)) {
        if (first) {
            Log::Warn("localisation: {} has no '{}' text; showing the English one", id, language_);
            reported_.insert(std::move(id));
        }
        return *text;
    }
    if (first) {
        Log::Error("localisation: no text for {}; showing its key", id);
        reported_.insert(id);
    }
    // Set elements stay in place when others are inserted, so references handed out earlier remain
    // valid; a repeated key returns the same string.
    if (const auto known = standIns_.find(key); known != standIns_.end()) return *known;
    return *standIns_.insert(std::string(key)).first;
}

void Localization::Inspect(Readout& out) const {
    out.Add("language", language_);
    out.Add("ready", initialization_.IsDone());
}

}
