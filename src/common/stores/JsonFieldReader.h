#pragma once
// Narrow header with nlohmann-json: included only by the records' .cpp files.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Korvan::Common::Stores {

// Keys keep the file's order, so that an entry kept as read is written back the same.
using RecordJson = nlohmann::ordered_json;

// Reads the typed fields of one JSON object strictly: a key that is absent leaves the field as it
// is, a key of the wrong JSON type or out of the field's range is an error (the game never writes
// one). The first error is kept, with the object's place in the file.
class JsonFieldReader final {
public:
    JsonFieldReader(const RecordJson& object, std::string place, std::string& error);

    bool Bool(const char* key, bool& out);
    bool Int32(const char* key, std::int32_t& out);
    bool UInt32(const char* key, std::uint32_t& out);
    // An integer in [lo, hi], for enumerations stored as numbers.
    bool Range(const char* key, std::int32_t lo, std::int32_t hi, std::int32_t& out);
    bool Float(const char* key, float& out);
    bool String(const char* key, std::string& out);
    // The array under key, or nullptr when the key is absent or null; an error for anything else.
    const RecordJson* Array(const char* key);

    bool Fail(const std::string& what);

    // The object as compact JSON, to keep an entry this version cannot use and write it back.
    static std::string Compact(const RecordJson& value);

    // Parses text as one JSON object; false and an error for anything else.
    static bool ParseObject(std::string_view text, RecordJson& out, std::string& error);

private:
    // False only on an error; found tells whether the key was there.
    bool Integer(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out, bool& found);

    const RecordJson& object_;
    std::string place_;
    std::string& error_;
};

}
