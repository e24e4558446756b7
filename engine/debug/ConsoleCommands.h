// ConsoleCommands: the world's developer commands (world.Get<ConsoleCommands>()), by name.
// Whoever owns a feature registers its commands here (the game: restart, skip the level,
// add currency, ...); the front end's console types lines into Execute and shows the answer.
// A command gets the words after its name and returns the line to show; an exception it
// throws becomes an answer naming the command, so a bad argument never ends the game.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class ConsoleCommands {
public:
    using Command = std::function<std::string(const std::vector<std::string>& args)>;

    explicit ConsoleCommands(World&) {}

    // Replaces a command of the same name.
    void Register(std::string name, std::string help, Command command);
    void Unregister(std::string_view name);
    bool Contains(std::string_view name) const { return _commands.find(name) != _commands.end(); }

    // Runs one line ("timescale 2") and returns its answer; unknown names say so.
    std::string Execute(std::string_view line) const;
    // In name order.
    std::vector<std::string> Names() const;
    // The help text of a command; throws std::out_of_range naming it when there is none.
    const std::string& Help(std::string_view name) const;

private:
    struct Entry {
        std::string help;
        Command command;
    };
    std::map<std::string, Entry, std::less<>> _commands;
};

}  // namespace engine
