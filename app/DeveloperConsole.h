// DeveloperConsole: the overlay on the backquote key. It shows the frame time and a line to
// type commands into ("timescale 2", "haptic", "help"); each command answers with a line
// that stays on screen. The engine-level commands are registered here; the game registers
// its own (restart, skip the level, ...) through Register.
#pragma once
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
namespace platform {
class UiRenderer;
class TextMeshBuilder;
}  // namespace platform

namespace app {

class DeveloperConsole {
public:
    // Gets the words after the command's name; returns what to show.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;

    void Register(std::string name, std::string help, Command command);
    // "timescale S", "haptic" (toggles the "Haptic" preference), "frametime", "help".
    void RegisterEngineCommands(engine::World& world);

    bool IsOpen() const { return _open; }
    void Toggle() { _open = !_open; }
    void Type(std::string_view text);
    void Backspace();
    void Submit();
    // Runs one line and returns its answer (unknown commands say so).
    std::string Execute(std::string_view line);

    // Smoothed over recent frames.
    void RecordFrame(double seconds);
    double FrameSeconds() const { return _frameSeconds; }

    void Draw(platform::UiRenderer& ui, platform::TextMeshBuilder& text, glm::ivec2 viewport) const;
    const std::deque<std::string>& History() const { return _history; }
    const std::string& Line() const { return _line; }

private:
    struct Entry {
        std::string help;
        Command command;
    };
    std::map<std::string, Entry, std::less<>> _commands;
    std::deque<std::string> _history;
    std::string _line;
    bool _open = false;
    double _frameSeconds = 1.0 / 60;
    bool _showFrameTime = true;
};

}  // namespace app
