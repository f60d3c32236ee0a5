#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Korvan::Engine {

// What a behaviour shows to the automation console: an ordered list of key → value.
class Readout final {
public:
    // A value that is already JSON text (an object or an array) and is printed as it stands.
    struct RawJson {
        std::string text;
    };
    using Value = std::variant<std::string, double, bool, RawJson>;
    struct Field {
        std::string key;
        Value value;
    };

    void Add(std::string key, std::string value);
    void Add(std::string key, const char* value) { Add(std::move(key), std::string(value)); }
    void Add(std::string key, double value);
    void Add(std::string key, int value) { Add(std::move(key), static_cast<double>(value)); }
    void Add(std::string key, float value) { Add(std::move(key), static_cast<double>(value)); }
    void Add(std::string key, bool value);
    void AddRaw(std::string key, std::string json);

    const std::vector<Field>& Fields() const { return fields_; }
    // The value of key, or nullptr.
    const Value* Get(std::string_view key) const;
    bool Empty() const { return fields_.empty(); }
    void Clear() { fields_.clear(); }

private:
    std::vector<Field> fields_;
};

}
