#include "engine/core/SharedString.h"

#include <gtest/gtest.h>

#include <string>

using engine::SharedString;

// Copies share one text; new text set on a copy is its own, the others keep theirs; empty
// text, set or default, reads as an empty string and equals any other empty text.
TEST(SharedString, CopiesShareTheTextUntilOneIsGivenNewText) {
    SharedString original(std::string("a caption longer than a short string"));
    SharedString copy = original;
    EXPECT_EQ(copy.Str().data(), original.Str().data());
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy, "a caption longer than a short string");

    copy = "new text";
    EXPECT_EQ(copy.View(), "new text");
    EXPECT_EQ(original.Str(), "a caption longer than a short string");
    EXPECT_FALSE(copy == original);
    EXPECT_EQ(copy.Size(), 8u);

    SharedString none;
    SharedString cleared = original;
    cleared = "";
    for (const SharedString* empty : {&none, &cleared}) {
        EXPECT_TRUE(empty->Empty());
        EXPECT_EQ(empty->Str(), std::string());
        EXPECT_EQ(*empty, "");
    }
    EXPECT_EQ(none, cleared);
    const std::string& read = original;  // reads as a std::string wherever one is asked for
    EXPECT_EQ(read.size(), original.Size());
}
