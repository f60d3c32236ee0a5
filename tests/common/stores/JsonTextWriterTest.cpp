/*
 * Checks the exact text JsonTextWriter produces for floats, nested containers and escaped strings.
 */
#include "common/stores/JsonTextWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvan::Common::Stores {
namespace {

TEST(JsonTextWriter, FloatsTakeTheirShortestForm) {
    struct Case {
        float value;
        const char* want;
    };
    // Negative zero is written with a fraction, since a reader may take a bare -0 for an integer
    // and lose the sign. 160/220 needs eight digits to come back as the same float.
    const Case cases[] = {
        {0.8f, "0.8"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {160.0f / 220.0f, "0.72727275"},
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {-2.5f, "-2.5"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},  // JSON has no NaN; the file stays readable
    };
    for (const auto& c : cases) {
        std::string out;
        JsonTextWriter json(out);
        json.Float(c.value);
        EXPECT_EQ(out, c.want);
    }
}

TEST(JsonTextWriter, WritesCompactObjectsAndArraysWithEscapedTexts) {
    // The old text must not show up in the result: the writer replaces what the string held.
    std::string out = "left over";
    JsonTextWriter json(out);
    json.BeginObject();
    json.Key("a");
    json.BeginArray();
    json.Int(-1);
    json.UInt(4294967295u);
    json.BeginObject();
    json.EndObject();
    json.EndArray();
    json.Key("b");
    json.String("q\"\\\n\x01\xc3\xa9");
    json.Key("c");
    json.Bool(true);
    json.EndObject();
    EXPECT_EQ(out, "{\"a\":[-1,4294967295,{}],\"b\":\"q\\\"\\\\\\u000a\\u0001\xc3\xa9\",\"c\":true}");
}

}
}
