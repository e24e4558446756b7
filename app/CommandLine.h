// Small helpers for reading the options of the windcharge commands. A bad value throws
// std::invalid_argument naming the option.
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace CommandLine {

// "1280x720" -> {1280, 720}; each side 1 to 16384.
glm::ivec2 ParseSize(const std::string& option, const std::string& text);
int ParsePositive(const std::string& option, const std::string& text);
// The value after args[i], advancing i; throws when it is missing.
const std::string& Value(const std::vector<std::string>& args, std::size_t& i);

}  // namespace CommandLine
