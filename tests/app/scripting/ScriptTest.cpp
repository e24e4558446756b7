/*
 * Tests the script parser alone, with no game behind it. Good scripts are checked by reading back
 * the list of commands, each a variant holding one action along with its line. Bad scripts come
 * from a table run through one parameterized test, which checks the line, the column and part of
 * the message of the ScriptError. Whether a named object or console command exists is not the
 * parser's concern, so such names are accepted as plain text here.
 */
#include "app/scripting/Script.h"

#include <gtest/gtest.h>

using namespace scripting;

TEST(Script, ParsesEveryCommand) {
    auto script = Script::Parse(R"(# a whole session
wait 1.5
down 640 360
finger 1 down @Windmill_3
move @"Windmill Point 5"
hold 0.25
up
finger 1 up 10 20
tap BuyWindmillButton
timescale 2
clock +3600
clock -60
pause
resume
dump out.json
dump
quit
)");
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 16u);
    // `std::get` throws when the variant holds another type, so each such line checks the kind of
    // command as well as its value.
    EXPECT_EQ(std::get<Wait>(c[0].action).seconds, 1.5);
    EXPECT_EQ(c[0].line, 2);
    auto down = std::get<FingerDown>(c[1].action);
    // A plain `down` stands for finger 0; other fingers are named with `finger`.
    EXPECT_EQ(down.finger, 0);
    EXPECT_EQ(*down.at.x, 640);
    EXPECT_EQ(*down.at.y, 360);
    auto named = std::get<FingerDown>(c[2].action);
    EXPECT_EQ(named.finger, 1);
    EXPECT_EQ(named.at.objectName, "Windmill_3");
    // Quotes let a name contain spaces, and they are not part of the stored name.
    EXPECT_EQ(std::get<FingerMove>(c[3].action).to.objectName, "Windmill Point 5");
    EXPECT_EQ(std::get<Hold>(c[4].action).seconds, 0.25);
    EXPECT_FALSE(std::get<FingerUp>(c[5].action).at.has_value());
    EXPECT_EQ(std::get<FingerUp>(c[6].action).finger, 1);
    EXPECT_EQ(std::get<Tap>(c[7].action).button, "BuyWindmillButton");
    EXPECT_EQ(std::get<SetTimeScale>(c[8].action).scale, 2.0f);
    EXPECT_EQ(std::get<MoveClock>(c[9].action).seconds, 3600);
    EXPECT_EQ(std::get<MoveClock>(c[10].action).seconds, -60);
    EXPECT_EQ(std::get<Dump>(c[13].action).path, "out.json");
    // A dump without a path is stored as an empty path rather than refused.
    EXPECT_EQ(std::get<Dump>(c[14].action).path, "");
    EXPECT_TRUE(std::holds_alternative<Quit>(c[15].action));
}

TEST(Script, AConsoleLineKeepsItsWordsOrItsQuotedText) {
    auto script = Script::Parse("console currency  100\nconsole \"shake 2 1\"  # a comment\n");
    ASSERT_EQ(script.Commands().size(), 2u);
    // Unquoted words are joined again with single spaces, so the double space is lost. The quoted
    // form ends at its closing quote, and the comment after it is dropped.
    EXPECT_EQ(std::get<ConsoleLine>(script.Commands()[0].action).text, "currency 100");
    EXPECT_EQ(std::get<ConsoleLine>(script.Commands()[1].action).text, "shake 2 1");
}

// Line and column both count from 1. `message` is only a part of the expected text, matched as a
// substring.
struct BadScript {
    const char* text;
    int line;
    int column;
    const char* message;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadScript.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadScript& bad, std::ostream* os) { *os << '"' << bad.text << '"'; }

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, AreRefusedWithLineAndColumn) {
    const BadScript& bad = GetParam();
    try {
        Script::Parse(bad.text, "s.txt");
        FAIL() << "parsed: " << bad.text;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), bad.line) << e.what();
        EXPECT_EQ(e.Column(), bad.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("s.txt:", 0), 0u);
    }
}

// Where something is missing, the column is one past the end of the text: `wait` gives 5, and `
// down 10` gives 10 because the leading spaces count. Where a token is wrong, it is the token's
// first character. 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it is
// refused as too large and not as malformed. Cases are named by index, since test names may hold
// only letters, digits and underscores; a case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadScript{"wait 1\njump 3", 2, 1, "unknown command 'jump'"},
                      BadScript{"wait", 1, 5, "expected a number of seconds"},
                      BadScript{"wait -2", 1, 6, "seconds cannot be negative"},
                      BadScript{"down 10 abc", 1, 9, "'abc' is not a number"},
                      BadScript{"  down 10", 1, 10, "expected the screen point's y"},
                      BadScript{"finger 12 down 1 2", 1, 8, "a finger number is 0 to 9"},
                      BadScript{"finger 1 wait 2", 1, 10, "'finger' goes only with down, move and up"},
                      BadScript{"clock 3600", 1, 7, "signed number of seconds"},
                      BadScript{"move @\"open", 1, 6, "a quoted name is not closed"},
                      BadScript{"wait 1 2", 1, 8, "unexpected '2'"},
                      BadScript{"timescale -1", 1, 11, "cannot be negative"},
                      BadScript{"wait nan", 1, 6, "'nan' is not a number"},
                      BadScript{"console", 1, 8, "expected a console command"},
                      // Found by fuzzing: numbers that have no int or float.
                      BadScript{"finger 1e300 down 1 2", 1, 8, "a finger number is 0 to 9"},
                      BadScript{"finger 1.5 down 1 2", 1, 8, "a finger number is 0 to 9"},
                      BadScript{"timescale 1e39", 1, 11, "'1e39' is too large"},
                      BadScript{"down 1e300 2", 1, 6, "'1e300' is too large"},
                      BadScript{"move 1 -1e39", 1, 8, "'-1e39' is too large"},
                      // Waits no run could finish.
                      BadScript{"wait 99999999999", 1, 6, "99999999999 seconds is more than a run may last (10000000)"},
                      BadScript{"hold 1e300", 1, 6, "more than a run may last"},
                      // An echoed token is cut short, with bytes that are not UTF-8 escaped.
                      BadScript{"jump\xff\xfe", 1, 1, "unknown command 'jump\\xFF\\xFE'"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
