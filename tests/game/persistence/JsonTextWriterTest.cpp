/*
 * Checks how the JSON writer turns numbers into text and where it puts commas and brackets. The
 * number tables compare the exact text and then parse it back, so an entry shows both the layout
 * and that the value survives. The other tests cover the refusal of non-finite numbers and one
 * nested document built from Begin, Key, value and End calls.
 */
#include "game/persistence/JsonTextWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace game;

namespace {

// Parses at the width of Real, since the shortest text of a float identifies it only when read as
// a float. from_chars stops at the first character it cannot use, so the end pointer is checked to
// prove that the whole text is one number.
template <class Real>
Real ReadBack(const std::string& text) {
    Real value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

struct FloatCase {
    float value;
    const char* text;
};

struct DoubleCase {
    double value;
    const char* text;
};

}  // namespace

TEST(JsonTextWriter, FloatsTakeTheShortestTextOfTheirOwnWidthWithADecimalPoint) {
    const FloatCase cases[] = {
        {0.1f, "0.1"},  // not 0.10000000149011612, the double of the same float
        {40.0f, "40.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {12.5f, "12.5"},
        {-3.25f, "-3.25"},
        {16777216.0f, "16777216.0"},
        {100000.0f, "100000.0"},  // round values stay in plain notation
        {1e15f, "1.0e+15"},
        {1e20f, "1.0e+20"},
        {1e-7f, "1.0e-07"},
        {1.5e-7f, "1.5e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.0e-45"},
    };
    for (const auto& c : cases) {
        std::string text;
        JsonTextWriter::AppendFloat(text, c.value);
        EXPECT_EQ(text, c.text);
        const float back = ReadBack<float>(text);
        EXPECT_EQ(back, c.value) << text;
        // -0.0 compares equal to 0.0, so a lost sign would slip past the value check above.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text;
    }
}

TEST(JsonTextWriter, DoublesTakeTheShortestTextOfTheirOwnWidthWithADecimalPoint) {
    // The change of notation lies at sixteen integer digits: 999999999999999.0 has fifteen and
    // stays plain, while 1e15 takes an exponent.
    const DoubleCase cases[] = {
        {1712000000.25, "1712000000.25"},
        {0.1, "0.1"},
        {0.0, "0.0"},
        {1712000001.0, "1712000001.0"},
        {1712000000.0, "1712000000.0"},  // a whole-second time, not 1.712e+09
        {999999999999999.0, "999999999999999.0"},
        {1e15, "1.0e+15"},
        {1e300, "1.0e+300"},
        {2.5e-10, "2.5e-10"},
        {std::numeric_limits<double>::denorm_min(), "5.0e-324"},
    };
    for (const auto& c : cases) {
        std::string text;
        JsonTextWriter::AppendDouble(text, c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ReadBack<double>(text), c.value) << text;
    }
}

TEST(JsonTextWriter, NonFiniteNumbersHaveNoJsonForm) {
    JsonTextWriter writer;
    // JSON has no token for NaN or infinity, and writing one would make the whole text
    // unparseable.
    EXPECT_THROW(writer.Float(std::numeric_limits<float>::quiet_NaN()), std::domain_error);
    EXPECT_THROW(writer.Double(std::numeric_limits<double>::infinity()), std::domain_error);
}

TEST(JsonTextWriter, WritesCompactNestedContainersWithCommasOnlyBetweenItems) {
    JsonTextWriter writer;
    writer.BeginObject();
    writer.Key("a");
    writer.BeginArray();
    writer.BeginObject();
    writer.Key("b");
    writer.Bool(true);
    writer.Key("c");
    writer.Int(-7);
    writer.EndObject();
    writer.BeginArray();
    // The empty array is still an item of the outer one, so the number after it needs a comma even
    // though nothing was written inside.
    writer.EndArray();
    writer.Int(2147483647);
    writer.EndArray();
    writer.Key("d");
    writer.BeginObject();
    writer.EndObject();
    writer.EndObject();
    EXPECT_EQ(writer.Text(), R"({"a":[{"b":true,"c":-7},[],2147483647],"d":{}})");
}
