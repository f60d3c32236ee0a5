#pragma once
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/PersistentService.h"
#include "engine/services/LocalizationTables.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// The game's texts in the player's language, from the string tables in assets/localization
// (one NAME.json per language: table name → entry key → text). The language is the one asked
// for (--lang), else the system locale's (LC_ALL, LC_MESSAGES, LANG), else English; a language
// without tables falls back to English. An entry missing in the language falls back to English;
// missing there too, its key stands in, with one line per entry.
// It lives on an object kept across scene loads; its initialisation finishes a frame after the
// tables are read, so a routine can await it as it would a remote service.
class Localization final : public PersistentService<Localization> {
public:
    static constexpr const char* kFallbackLanguage = "en";

    // Creates the object "Localization" on first use, which reads the tables.
    static Localization& Instance() { return Made(); }
    // The initialisation of the (created if need be) service.
    static AsyncOperation InitializationOperation() { return Instance().initialization_; }

    // The language to use from now on ("" for the system's); reloads the tables of a live service.
    static void SetPreferredLanguage(std::string language);
    // The language of a locale name: "de_DE.UTF-8" → "de"; "" for "", "C", "POSIX" and anything
    // whose language is not letters alone (it names a file, so it may hold no path).
    static std::string LanguageOfLocale(std::string_view locale);
    // The system locale's language, or "" when it names none.
    static std::string SystemLanguage();

    // The language whose tables are loaded.
    const std::string& Language() const { return language_; }
    // Languages with a table file, sorted.
    static std::vector<std::string> AvailableLanguages();
    // The text stays valid until the language changes.
    const std::string& GetLocalizedString(std::string_view table, std::string_view key);

    Localization() = default;
    static void Fields(auto&) {}
    void Update() override;
    void Inspect(Readout& out) const override;

private:
    void Claimed() override;
    void Load();
    static bool ReadTables(const std::string& language, LocalizationTables& out);

    static inline std::string preferred_;

    AsyncOperation initialization_;
    std::string language_;
    LocalizationTables tables_;
    LocalizationTables fallback_;  // English, when the language is another
    std::set<std::string, std::less<>> reported_;  // "table/key" already logged
    std::set<std::string, std::less<>> standIns_;  // keys shown for missing texts; never shrinks
};

}
