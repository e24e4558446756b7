/*
 * A table of byte strings is run through DecodeUtf8 and compared with the expected code points,
 * valid and broken.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

using platform::DecodeUtf8;

TEST(Utf8, DecodesEveryLengthAndReplacesWhatIsBroken) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // In the broken cases each offending byte gives its own U+FFFD, so the three bytes of a
    // surrogate give three. The lone_continuation literal is split because "\x80b" would take the
    // b as a hex digit.
    const Case cases[] = {
        {"ascii", "Hi!", U"Hi!"},
        {"two_bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"three_bytes", "\xE2\x82\xAC 5", U"\u20AC 5"},
        {"four_bytes", "\xF0\x9F\x94\x8B", U"\U0001F50B"},
        {"lone_continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut_short", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"overlong_slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past_unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}
