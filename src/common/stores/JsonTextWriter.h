#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvan::Common::Stores {

// Writes the record files' compact JSON straight into a string: keys in the order they are written,
// no spaces, and 32-bit floats in the shortest form that reads back to the same float (0.8, not
// 0.800000011920929), which a general JSON library does not do for floats.
class JsonTextWriter final {
public:
    // Clears out; the buffer keeps its capacity, so a record saved again does not allocate.
    explicit JsonTextWriter(std::string& out);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void String(std::string_view value);
    // A value that is already compact JSON (an entry kept as it was read), written as it stands.
    void Raw(std::string_view json);

private:
    void Separate();

    std::string& out_;
    bool needComma_ = false;
};

}
