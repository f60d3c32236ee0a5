#pragma once
#include "engine/core/Files.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Korvan::Engine {

// The preferences store: integers and texts by key, with defaults for absent keys. One JSON object
// in the file "Preferences" of the data directory, read on first use and written atomically on
// every set, keeping the file it replaces as Preferences.bak. A corrupt file is moved aside and the
// entries come from Preferences.bak when that parses, else the store starts empty; a missing file
// with a good backup is restored from it; leftover temporaries are removed at load. A file that
// cannot be opened (permission, I/O error) is left as it is and never written over.
class Prefs final {
public:
    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    static constexpr const char* kFileName = "Preferences";

    // A key that is absent, or holds the other kind of value, gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);

    // One entry to set, or to delete when value is empty.
    struct Change {
        std::string key;
        std::optional<Value> value;
    };
    // Several changes in one write: a crash leaves either all of them or none on disk.
    static void Apply(std::initializer_list<Change> changes);

    // Every entry as one compact JSON object, keys sorted (the console's `prefs`).
    static std::string ToJson();
    static std::string ToJson(const Entries& entries);

    // The file's text to entries; false and a reason for anything the game never writes.
    static bool Parse(std::string_view text, Entries& out, std::string& error);

    // Forget what was read; the next use reads the file of the current data directory again.
    static void Reload();

private:
    static Entries& Loaded();
    // Fills entries_ from the backup; false, with why naming the file, when it holds none (why
    // stays empty when there is no backup).
    static bool ReadBackup(std::string& why);
    static void Write();
    static std::filesystem::path FilePath();

    static inline Entries entries_;
    static inline Files::BackedUpPaths paths_;  // of the data directory read last
    static inline bool loaded_ = false;
    static inline bool writeBlocked_ = false;  // the file could not be read nor moved aside
};

}
