/*
 * Keeps named commands in a sorted map and runs typed lines against it. Execute splits a line into
 * words, looks up the first and passes the rest to that command, turning failures into answer
 * text, while Register and Help report misuse by throwing.
 */
#include "engine/debug/ConsoleCommands.h"

#include <fmt/format.h>

#include <sstream>
#include <stdexcept>

namespace engine {

void ConsoleCommands::Register(std::string name, std::string help, Command command) {
    // Execute looks up a single word, so a name holding a space could never be matched.
    if (name.empty() || name.find(' ') != std::string::npos)
        throw std::invalid_argument(fmt::format("console command name '{}' must be one word", name));
    _commands[std::move(name)] = {std::move(help), std::move(command)};
}

void ConsoleCommands::Unregister(std::string_view name) {
    if (auto found = _commands.find(name); found != _commands.end()) _commands.erase(found);
}

std::string ConsoleCommands::Execute(std::string_view line) const {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    // Runs of spaces count as one break, so "  add  5 " gives "add" and "5"; a blank line leaves
    // no words and gets an empty answer.
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return "";
    auto found = _commands.find(words[0]);
    if (found == _commands.end()) return fmt::format("unknown command '{}' (try help)", words[0]);
    words.erase(words.begin());
    try {
        return found->second.command(words);
    } catch (const std::exception& e) {
        return fmt::format("{}: {}", found->first, e.what());
    }
}

std::vector<std::string> ConsoleCommands::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _commands) names.push_back(name);
    return names;
}

const std::string& ConsoleCommands::Help(std::string_view name) const {
    auto found = _commands.find(name);
    if (found == _commands.end()) throw std::out_of_range(fmt::format("no console command '{}'", name));
    return found->second.help;
}

}  // namespace engine
