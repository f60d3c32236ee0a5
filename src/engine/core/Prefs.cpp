/*
 * Holds small settings in a static map and mirrors the map to one JSON file. Reads and changes go
 * through Loaded(), which fills the map on first use and falls back to the backup when the main
 * file is missing or bad. A change edits the map first and then rewrites the whole file through
 * Write(), so after a failed save memory is ahead of the disk. The state is shared and has no
 * lock, so calls must not overlap between threads.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Korvan::Engine {

using nlohmann::json;

std::filesystem::path Prefs::FilePath() { return Paths::DataDir() / kFileName; }

Prefs::Entries& Prefs::Loaded() {
    if (loaded_) return entries_;
    // Set before the work is done: a restore below calls Write(), which reaches Loaded() again
    // through ToJson() and would otherwise start a second load.
    loaded_ = true;
    writeBlocked_ = false;
    entries_.clear();
    paths_ = Files::BackedUpPaths(FilePath());
    // A save cut short by a crash left its temporary; the file it was to replace is intact.
    Files::RemoveLeftover(paths_.temp);
    Files::RemoveLeftover(paths_.backupTemp);
    const std::string backupName = paths_.backup.filename().string();
    std::string text;
    std::string error;
    switch (Files::ReadAll(paths_.file, text, error)) {
        case Files::ReadStatus::Missing: {
            // Set aside or lost since the backup was made; a first launch has neither and says nothing.
            std::string why;
            if (ReadBackup(why)) {
                Log::Warn("{} is missing; restoring {}", paths_.file.string(), backupName);
                Write();
            } else if (!why.empty()) {
                Log::Warn("{} is missing and {}; the preferences start empty", paths_.file.string(), why);
            }
            return entries_;
        }
        case Files::ReadStatus::Failed:
            // Not the file's fault (permission, I/O): it may hold the streaks, so it stays as it is.
            writeBlocked_ = true;
            Log::Error("{}; the preferences start empty and the file is left as it is, never saved over", error);
            return entries_;
        // A refused file and one that does not parse both leave the switch and go on to the
        // recovery below; the other cases have returned by then.
        case Files::ReadStatus::Refused: break;
        case Files::ReadStatus::Ok:
            if (Parse(text, entries_, error)) return entries_;
            // Parse may have added keys before it met the bad one.
            entries_.clear();
            break;
    }
    std::string why;
    // The backup is read before the main file is moved, because the message given to SetAside says
    // what happens next.
    const bool restored = ReadBackup(why);
    const std::string then = restored ? fmt::format("restoring {}", backupName)
                                      : fmt::format("starting empty ({})", why.empty() ? "no " + backupName : why);
    // When the file cannot be moved away, saving stays blocked until Reload(). Restored entries
    // then live in memory only, as the Write() below returns at once.
    writeBlocked_ = !Files::SetAside(paths_.file, error, then);
    // Written back under the main name at once, so the next launch finds it there.
    if (restored) Write();
    return entries_;
}

bool Prefs::ReadBackup(std::string& why) {
    std::string text;
    // Missing and Failed leave the backup where it is; refused or bad content goes on to be moved
    // aside.
    switch (Files::ReadAll(paths_.backup, text, why)) {
        case Files::ReadStatus::Missing:
        case Files::ReadStatus::Failed: return false;
        case Files::ReadStatus::Refused: break;
        case Files::ReadStatus::Ok:
            if (Parse(text, entries_, why)) return true;
            entries_.clear();
            // The old why, holding the parser's reason, is read into the new text before it is
            // replaced.
            why = fmt::format("{} is unreadable too: {}", paths_.backup.filename().string(), why);
            break;
    }
    // Kept aside like a main file, so that it is named once.
    const auto aside = Files::MoveAside(paths_.backup);
    if (!aside.empty()) why += fmt::format("; moved it to {}", aside.filename().string());
    return false;
}

// One bad value rejects the whole text. On false, out may still hold the keys read before it, so
// the callers here clear it.
bool Prefs::Parse(std::string_view text, Entries& out, std::string& error) {
    out.clear();
    // The false turns exceptions off, so a syntax error comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            // The parser stores non-negative integers as unsigned, so only the upper bound matters
            // here: 2147483647 passes and 2147483648 is refused.
            if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                error = fmt::format("\"{}\" is {}, beyond a 32-bit integer", key, n);
                return false;
            }
            out.emplace(key, static_cast<int>(n));
        } else if (value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            // Only negative numbers get this far, so the lower bound is enough: -2147483648 passes
            // and -2147483649 is refused.
            if (n < std::numeric_limits<int>::min()) {
                error = fmt::format("\"{}\" is {}, beyond a 32-bit integer", key, n);
                return false;
            }
            out.emplace(key, static_cast<int>(n));
        } else {
            // Fractions, booleans, null, arrays and objects end here, as do integers too large for
            // 64 bits, which the parser turns into floating point.
            error = fmt::format("\"{}\" is neither an integer nor a text", key);
            return false;
        }
    }
    return true;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const auto& entries = Loaded();
    const auto it = entries.find(key);
    if (it == entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto& entries = Loaded();
    const auto it = entries.find(key);
    if (it == entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    const auto& entries = Loaded();
    return entries.find(key) != entries.end();
}

void Prefs::SetInt(std::string_view key, int value) {
    auto& entries = Loaded();
    // Replaces a text under the same key as well, so a key can change its kind.
    entries.insert_or_assign(std::string(key), value);
    Write();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    auto& entries = Loaded();
    entries.insert_or_assign(std::string(key), std::string(value));
    Write();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& entries = Loaded();
    const auto it = entries.find(key);
    // Deleting an absent key leaves the file untouched.
    if (it == entries.end()) return;
    entries.erase(it);
    Write();
}

void Prefs::Apply(std::initializer_list<Change> changes) {
    auto& entries = Loaded();
    // Changes are applied in list order, so the last one for a key wins.
    for (const auto& change : changes) {
        if (change.value) {
            entries.insert_or_assign(change.key, *change.value);
        } else {
            entries.erase(change.key);
        }
    }
    Write();
}

std::string Prefs::ToJson() { return ToJson(Loaded()); }

std::string Prefs::ToJson(const Entries& entries) {
    // Started as an object so that an empty store gives {} and not null, which Parse would reject.
    json root = json::object();
    for (const auto& entry : entries) {
        std::visit([&](const auto& v) { root[entry.first] = v; }, entry.second);
    }
    // A text that is not valid UTF-8 is written with replacement characters rather than throwing.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Must be called after entries_ has its new content, since the whole map is saved each time.
void Prefs::Write() {
    // The file there may still be wanted back; loading said so once.
    if (writeBlocked_) return;
    std::string error;
    if (!Files::WriteKeepingBackup(paths_, ToJson(), error)) {
        Log::Error("cannot save the preferences ({}); keeping them in memory, the next change tries again",
                   error);
    }
}

// Saves nothing, so entries that a failed or blocked write left in memory are lost. It is needed
// after the data directory changes, because paths_ is set only while loading.
void Prefs::Reload() {
    loaded_ = false;
    writeBlocked_ = false;
    entries_.clear();
}

}
