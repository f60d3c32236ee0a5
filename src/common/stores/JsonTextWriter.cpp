/*
 * Appends JSON tokens to a caller's string, with one flag deciding where commas go. Each value or
 * opening bracket passes through Separate, which writes the comma owed to the value before it. An
 * opening bracket or a key then clears the flag, and a closing bracket sets it. Nesting is not
 * tracked, so the caller must pair the brackets and follow each key with a value.
 */
#include "common/stores/JsonTextWriter.h"

#include "engine/core/ShortestFloat.h"

#include <charconv>
#include <cmath>

namespace Korvan::Common::Stores {

JsonTextWriter::JsonTextWriter(std::string& out) : out_(out) { out_.clear(); }

void JsonTextWriter::Separate() {
    if (needComma_) out_.push_back(',');
    needComma_ = true;
}

void JsonTextWriter::BeginObject() {
    Separate();
    out_.push_back('{');
    needComma_ = false;
}

void JsonTextWriter::EndObject() {
    out_.push_back('}');
    needComma_ = true;
}

void JsonTextWriter::BeginArray() {
    Separate();
    out_.push_back('[');
    needComma_ = false;
}

void JsonTextWriter::EndArray() {
    out_.push_back(']');
    needComma_ = true;
}

// The key goes out through String, so it gets the same comma and escapes; clearing the flag keeps
// a comma from landing between the colon and the value.
void JsonTextWriter::Key(std::string_view key) {
    String(key);
    out_.push_back(':');
    needComma_ = false;
}

void JsonTextWriter::Bool(bool value) {
    Separate();
    out_.append(value ? "true" : "false");
}

void JsonTextWriter::Int(std::int64_t value) {
    Separate();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonTextWriter::UInt(std::uint64_t value) {
    Separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonTextWriter::Float(float value) {
    Separate();
    // JSON has no infinity or NaN; the records never hold one (the catalogue's bounds are
    // positive), and a 0 keeps the file readable should one ever slip through.
    if (!std::isfinite(value)) value = 0.0f;
    if (value == 0.0f && std::signbit(value)) {
        // "-0" would read as the integer 0 and lose its sign.
        out_.append("-0.0");
        return;
    }
    char buffer[32];
    out_.append(buffer, Engine::WriteShortest(buffer, buffer + sizeof buffer, value));
}

void JsonTextWriter::String(std::string_view value) {
    Separate();
    out_.push_back('"');
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under 0x20;
        // unsigned, UTF-8 sequences pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_.push_back('\\');
            out_.push_back(c);
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_.append("\\u00");
            out_.push_back(kHex[byte >> 4]);
            out_.push_back(kHex[byte & 0xF]);
        } else {
            out_.push_back(c);
        }
    }
    out_.push_back('"');
}

void JsonTextWriter::Raw(std::string_view json) {
    Separate();
    out_.append(json);
}

}
