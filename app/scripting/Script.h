// Script: the text format of scripted runs (`windcharge run --script FILE`), parsed
// in full before the run so that an error is refused with its line and column.
// The format is documented in docs/scripting.md.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scripting {

// A screen point in pixels (y up from the bottom), or a named scene object whose
// position the main camera projects onto the screen.
struct Target {
    std::optional<float> x, y;
    std::string objectName;
    bool IsObject() const { return !objectName.empty(); }
};

struct Wait {
    double seconds;
};
struct FingerDown {
    int finger;
    Target at;
};
struct FingerMove {
    int finger;
    Target to;
};
struct FingerUp {
    int finger;
    std::optional<Target> at;
};
struct Hold {
    double seconds;
};
struct Tap {
    std::string button;
};
// Runs frames until a scene object of that name is shown (active in the hierarchy).
struct Until {
    std::string name;
    double limit;
};
struct SetTimeScale {
    float scale;
};
struct MoveClock {
    double seconds;
};
struct Pause {};
struct Resume {};
struct Quit {};
struct Dump {
    std::string path;
};  // empty: the run's --dump file, else standard output
struct ConsoleLine {
    std::string text;
};  // a developer console command with its arguments

using Action = std::variant<Wait, FingerDown, FingerMove, FingerUp, Hold, Tap, Until, SetTimeScale, MoveClock, Pause,
                            Resume, Quit, Dump, ConsoleLine>;

struct Command {
    Action action;
    int line;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& source, int line, int column, const std::string& message)
        : std::runtime_error(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message),
          _line(line),
          _column(column) {}
    int Line() const { return _line; }
    int Column() const { return _column; }

private:
    int _line;
    int _column;
};

class Script {
public:
    // Throws ScriptError at the first error; `source` names the file in messages.
    static Script Parse(std::string_view text, const std::string& source = "script");
    static Script Load(const std::string& path);

    const std::vector<Command>& Commands() const { return _commands; }

private:
    std::vector<Command> _commands;
};

}  // namespace scripting
