#include "common/stores/JsonFieldReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Korvan::Common::Stores {

using json = RecordJson;

namespace {

// Builds the document as json::parse does, but turns every fractional number's text straight into
// the nearest float: parsing a double and narrowing it rounds twice, and a few floats' shortest
// text then reads back as a neighbour. The records hold no doubles, so nothing is lost; a number
// beyond a float keeps its double, and the field's range check refuses it.
class FloatDocumentBuilder final : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit FloatDocumentBuilder(json& root) : json_sax_dom_parser(root, false) {}

    bool number_float(double value, const std::string& text) {
        float nearest = 0.0f;
        if (ParseFloat(text, nearest)) value = nearest;
        return json_sax_dom_parser::number_float(value, text);
    }

private:
    static bool ParseFloat(const std::string& text, float& out) {
        const char* const end = text.data() + text.size();
#if defined(__cpp_lib_to_chars)
        const auto [stop, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && stop == end;
#else
        // A standard library without from_chars for floats (the web build's): strtof rounds once
        // too, and the game never changes the C locale's decimal point.
        char* stop = nullptr;
        errno = 0;
        out = std::strtof(text.c_str(), &stop);
        return errno == 0 && stop == end;
#endif
    }
};

}

bool JsonFieldReader::ParseObject(std::string_view text, json& out, std::string& error) {
    out = json();
    FloatDocumentBuilder builder(out);
    if (!json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false) ||
        builder.is_errored()) {
        out = json();
        error = "not valid JSON";
        return false;
    }
    if (!out.is_object()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

JsonFieldReader::JsonFieldReader(const json& object, std::string place, std::string& error)
    : object_(object), place_(std::move(place)), error_(error) {}

bool JsonFieldReader::Fail(const std::string& what) {
    if (error_.empty()) error_ = place_.empty() ? what : place_ + ": " + what;
    return false;
}

bool JsonFieldReader::Bool(const char* key, bool& out) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    if (!it->is_boolean()) return Fail(fmt::format("\"{}\" is not true or false", key));
    out = it->get<bool>();
    return true;
}

bool JsonFieldReader::Integer(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                              bool& found) {
    const auto it = object_.find(key);
    found = it != object_.end();
    if (!found) return true;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(hi)) {
            return Fail(fmt::format("\"{}\" is {}, above {}", key, value, hi));
        }
        out = static_cast<std::int64_t>(value);
    } else if (it->is_number_integer()) {
        out = it->get<std::int64_t>();
    } else {
        return Fail(fmt::format("\"{}\" is not an integer", key));
    }
    if (out < lo || out > hi) return Fail(fmt::format("\"{}\" is {}, outside {}..{}", key, out, lo, hi));
    return true;
}

bool JsonFieldReader::Int32(const char* key, std::int32_t& out) {
    return Range(key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), out);
}

bool JsonFieldReader::Range(const char* key, std::int32_t lo, std::int32_t hi, std::int32_t& out) {
    std::int64_t value = 0;
    bool found = false;
    if (!Integer(key, lo, hi, value, found)) return false;
    if (found) out = static_cast<std::int32_t>(value);
    return true;
}

bool JsonFieldReader::UInt32(const char* key, std::uint32_t& out) {
    std::int64_t value = 0;
    bool found = false;
    if (!Integer(key, 0, std::numeric_limits<std::uint32_t>::max(), value, found)) return false;
    if (found) out = static_cast<std::uint32_t>(value);
    return true;
}

bool JsonFieldReader::Float(const char* key, float& out) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    if (!it->is_number()) return Fail(fmt::format("\"{}\" is not a number", key));
    const double value = it->get<double>();
    // Up to half a step above the largest float still rounds to it (its shortest text, 3.4028235e+38,
    // reads as a slightly larger double); beyond that the float would be infinite.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) {
        return Fail(fmt::format("\"{}\" is beyond a 32-bit float", key));
    }
    out = static_cast<float>(value);
    return true;
}

bool JsonFieldReader::String(const char* key, std::string& out) {
    const auto it = object_.find(key);
    if (it == object_.end()) return true;
    if (!it->is_string()) return Fail(fmt::format("\"{}\" is not a text", key));
    out = it->get<std::string>();
    return true;
}

std::string JsonFieldReader::Compact(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

const json* JsonFieldReader::Array(const char* key) {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
        Fail(fmt::format("\"{}\" is not an array", key));
        return nullptr;
    }
    return &*it;
}

}
