/*
 * Feeds the same input to the portable functions and to the standard ones and compares text, error
 * code and stop position. Library and Portable wrap the two writers. Samples supplies the values
 * for the writing tests and, written out by Library, for the reading tests, which also take a list
 * of odd and broken texts. The last test covers a buffer that is too small.
 */
#include "engine/core/RealChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace engine;

// The browser build writes and reads its numbers through the portable forms; here they are
// held to the C++ library's own std::to_chars and std::from_chars, value for value.
namespace {

template <class Real>
std::string Library(Real value, std::chars_format form) {
    // Fixed form needs the room: the largest double has 309 digits before the point, and the
    // smallest positive one takes 326 characters, "0." followed by 323 zeros and a 5.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form);
    // The writer adds no terminating zero, so the string must end at the returned pointer.
    return {buffer, result.ptr};
}

template <class Real>
std::string Portable(Real value, std::chars_format form) {
    char buffer[400];
    auto result = portable::ToChars(buffer, buffer + sizeof buffer, value, form);
    EXPECT_EQ(result.ec, std::errc());
    return {buffer, result.ptr};
}

// Values of every magnitude: random bit patterns, and the edges a save meets.
template <class Real, class Bits>
std::vector<Real> Samples() {
    std::vector<Real> values{0,
                             -Real(0),
                             1,
                             -1,
                             Real(0.1),
                             Real(1e-5),
                             Real(0.5),
                             Real(100),
                             Real(1712000000.25),
                             Real(1e15),
                             Real(123.456),
                             std::numeric_limits<Real>::max(),
                             std::numeric_limits<Real>::min(),
                             std::numeric_limits<Real>::denorm_min(),
                             std::numeric_limits<Real>::epsilon()};
    // A fixed seed gives the same samples on each run, so a failing value can be met again.
    std::mt19937_64 random(7);
    while (values.size() < 20000) {
        // Random bits spread the values over the whole range of exponents, which a uniform draw
        // would not. For float the cast keeps the low 32 bits, as bit_cast needs equal sizes.
        Real value = std::bit_cast<Real>(static_cast<Bits>(random()));
        // Infinities and NaNs are dropped, and the loop goes on until the count is reached without
        // them.
        if (std::isfinite(value)) values.push_back(value);
    }
    // and short decimals, as the game's own amounts are
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<Real>(i) / 8 + static_cast<Real>(i % 13) * Real(0.01));
    return values;
}

// Stops at the first mismatch instead of printing thousands. The message shows the bits because
// the decimal text is the very thing in doubt.
template <class Real, class Bits>
void ExpectTheLibrarysText() {
    for (Real value : Samples<Real, Bits>())
        for (auto form : {std::chars_format::fixed, std::chars_format::scientific})
            ASSERT_EQ(Portable(value, form), Library(value, form))
                << "value bits " << std::bit_cast<Bits>(value) << ", form " << static_cast<int>(form);
}

// Error and stop position are compared for failing texts too: "1.5e3x" stops after five
// characters, "1e+" after one.
template <class Real>
void ExpectTheLibrarysReading(const std::string& text) {
    Real mine = 42, theirs = 42;
    auto a = portable::FromChars(text.data(), text.data() + text.size(), mine);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << text;
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
    // The value counts only where the library read one, and two NaNs need not have equal bits.
    if (b.ec == std::errc() && !std::isnan(theirs)) {
        // Comparing bits tells -0 from 0, which == does not. Widening a float to double is exact
        // and hides no difference.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(double(mine)), std::bit_cast<std::uint64_t>(double(theirs))) << text;
    }
}

}  // namespace

TEST(RealChars, PortableWritingGivesTheLibrarysShortestTextForDoublesAndFloats) {
    ExpectTheLibrarysText<double, std::uint64_t>();
    ExpectTheLibrarysText<float, std::uint32_t>();
}

// Six digits after the point bring in rounding and padding: 0.5 becomes 5.000000e-01.
TEST(RealChars, PortableScientificWithAPrecisionMatchesTheLibrary) {
    for (double value : Samples<double, std::uint64_t>()) {
        char mine[400], theirs[400];
        auto a = portable::ToChars(mine, mine + sizeof mine, value, std::chars_format::scientific, 6);
        auto b = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific, 6);
        ASSERT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr));
    }
}

TEST(RealChars, PortableReadingAgreesWithTheLibraryOnEveryShapeOfText) {
    // Some texts part the two types: 3.5e38 and 1e-50 fit a double but are out of range for a
    // float. "+1" and " 1" are refused, and "0x10" reads as 0 and stops at the x.
    for (const char* text : {"0",
                             "-0",
                             "1.5",
                             "-2.25e+3",
                             "1e-5",
                             "1712000000.0",
                             ".5",
                             "5.",
                             "1e",
                             "1e+",
                             "1.5e3x",
                             "+1",
                             " 1",
                             "",
                             "-",
                             ".",
                             "abc",
                             "0x10",
                             "inf",
                             "-infinity",
                             "nan",
                             "1e400",
                             "1e-400",
                             "123456789012345678901234567890",
                             "3.4028235e38",
                             "3.5e38",
                             "1e-50",
                             "0.30000000000000004"}) {
        ExpectTheLibrarysReading<double>(text);
        ExpectTheLibrarysReading<float>(text);
    }
    for (double value : Samples<double, std::uint64_t>())
        ExpectTheLibrarysReading<double>(Library(value, std::chars_format::scientific));
    // Fixed form gives the reader long runs of digits with no exponent.
    for (float value : Samples<float, std::uint32_t>())
        ExpectTheLibrarysReading<float>(Library(value, std::chars_format::fixed));
}

TEST(RealChars, ATooSmallBufferIsReportedNotOverrun) {
    char buffer[4];
    auto result = portable::ToChars(buffer, buffer + sizeof buffer, 123.456, std::chars_format::fixed);
    // The text needs seven characters and only four are there.
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}
