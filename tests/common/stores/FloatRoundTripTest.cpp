#include "common/stores/CarSettings.h"
#include "common/stores/JsonFieldReader.h"
#include "common/stores/JsonTextWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Korvan::Common::Stores {
namespace {

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Writes the float as the records do and reads it back as they do; false when it comes back other.
bool ReadsBack(float value, std::string& text, std::string& error) {
    JsonTextWriter json(text);
    json.BeginObject();
    json.Key("f");
    json.Float(value);
    json.EndObject();
    RecordJson root;
    if (!JsonFieldReader::ParseObject(text, root, error)) return false;
    float back = -1.0f;
    JsonFieldReader fields(root, {}, error);
    return fields.Float("f", back) && Bits(back) == Bits(value);
}

// Its shortest text read as a double and then narrowed rounds to its neighbour.
constexpr std::uint32_t kTwiceRounded = 0x15ae43fdu;

TEST(FloatRoundTrip, TheFloatThatRoundsTwiceThroughADoubleReadsBackInARecord) {
    const float value = FromBits(kTwiceRounded);
    ASSERT_NE(Bits(static_cast<float>(7.038531e-26)), kTwiceRounded) << "the text through a double lands elsewhere";

    std::string text = R"({"_cars":[{"id":1,"throttleHelper":7.038531e-26,"steeringHelper":1,"brakingHelper":1}]})";
    std::string error;
    const auto record = Impls::CarSettings::FromText(text, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(Bits(record->GetCars().at(0).throttleHelper), kTwiceRounded);

    Impls::CarSettings::ToText(*record, text);
    EXPECT_NE(text.find("\"throttleHelper\":7.038531e-26"), std::string::npos) << text;
    const auto again = Impls::CarSettings::FromText(text, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(Bits(again->GetCars().at(0).throttleHelper), Bits(value));
}

// Every stride-th non-negative float (and its negation), with the one above and the edges. The whole
// range, 2^31 floats, takes minutes: KORVAN_FLOAT_SWEEP_STRIDE=1 runs it by hand.
TEST(FloatRoundTrip, ASampleOfAllFloatsReadsBack) {
    std::uint64_t stride = 131071;
    if (const char* set = std::getenv("KORVAN_FLOAT_SWEEP_STRIDE")) stride = std::max(1ull, std::strtoull(set, nullptr, 10));
    std::string text;
    std::string error;
    std::uint64_t checked = 0;
    std::uint64_t failures = 0;
    const auto check = [&](std::uint32_t bits) {
        ++checked;
        if (ReadsBack(FromBits(bits), text, error)) return;
        if (++failures <= 5) ADD_FAILURE() << "bits 0x" << std::hex << bits << " written as " << text << " " << error;
    };
    for (std::uint64_t bits = 0; bits < 0x7f800000u; bits += stride) {
        check(static_cast<std::uint32_t>(bits));
        check(static_cast<std::uint32_t>(bits) | 0x80000000u);
    }
    for (const std::uint32_t bits : {kTwiceRounded, 0x00000001u, 0x007fffffu, 0x00800000u, 0x7f7fffffu, 0x3f800000u}) {
        check(bits);
    }
    EXPECT_EQ(failures, 0u) << "of " << checked;
}

}
}
