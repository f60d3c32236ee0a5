#pragma once
#include <map>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// One language's string tables: table name → entry key → text, as a localisation file holds them
// (a JSON object of objects of texts).
class LocalizationTables final {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;
    using Tables = std::map<std::string, Entries, std::less<>>;

    // The file's text. False, with one error line naming source, when it is no JSON object; a table
    // that is not an object and an entry that is not a text are skipped with one line each.
    bool Parse(std::string_view text, std::string_view source);
    void Clear() { tables_.clear(); }

    // The text, or nullptr.
    const std::string* Find(std::string_view table, std::string_view key) const;
    const Tables& All() const { return tables_; }

private:
    Tables tables_;
};

}
