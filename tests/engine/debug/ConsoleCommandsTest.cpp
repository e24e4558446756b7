/*
 * Checks the console's command table through a World: which names it accepts, that a removed
 * command is gone, and what text Execute gives back for good, failing, empty and unknown input. An
 * exception inside a command comes back as text instead of reaching the caller.
 */
#include "engine/debug/ConsoleCommands.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

TEST(ConsoleCommandsTest, NamesAreOneWordAndCanBeRemoved) {
    engine::World world;
    auto& commands = world.Get<engine::ConsoleCommands>();
    EXPECT_THROW(commands.Register("add coins", "", {}), std::invalid_argument);
    EXPECT_THROW(commands.Register("", "", {}), std::invalid_argument);
    commands.Register("x", "", [](const std::vector<std::string>&) { return std::string("y"); });
    commands.Unregister("x");
    EXPECT_FALSE(commands.Contains("x"));
}

TEST(ConsoleCommandsTest, AFailingCommandAnswersWithItsNameAndTheReason) {
    engine::World world;
    auto& commands = world.Get<engine::ConsoleCommands>();
    commands.Register("add", "add N", [](const std::vector<std::string>& args) -> std::string {
        return "added " + std::to_string(std::stoi(args.at(0)));
    });
    EXPECT_EQ(commands.Execute("  add   7 "), "added 7");
    // Without an argument args.at(0) throws std::out_of_range. Searching with rfind at position 0
    // matches only the very start, so the library's wording after the name stays free.
    EXPECT_EQ(commands.Execute("add").rfind("add: ", 0), 0u) << "the exception's message after the name";
    EXPECT_EQ(commands.Execute(""), "");
    EXPECT_EQ(commands.Execute("fly"), "unknown command 'fly' (try help)");
}

}  // namespace
