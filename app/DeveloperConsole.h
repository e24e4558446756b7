// DeveloperConsole: the overlay on the backquote key. It shows the frame time and a line to
// type commands into ("timescale 2", "haptic", "help"); each command answers with a line
// that stays on screen. The commands are the world's (engine::ConsoleCommands): this adds
// the front end's own and the game's (GameConsoleCommands: restart, skip, fail, shake,
// currency), so a scripted run reaches the same commands as the window.
#pragma once
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}
namespace platform {
class UiRenderer;
class GlyphQuadBuilder;
enum class FrontEndKey;
}  // namespace platform

namespace app {

class DeveloperConsole {
public:
    // Adds "timescale S", "haptic" (toggles the "Haptic" preference), "frametime" and "help"
    // to the world's commands, and the game's (RegisterGameConsoleCommands).
    // `keyOpens`: whether the backquote key opens it; a player's game (`play` without
    // --developer) passes false, so the key does nothing there.
    explicit DeveloperConsole(engine::World& world, bool keyOpens = true);

    bool IsOpen() const { return _open; }
    void Toggle() { _open = !_open; }
    // The window's keys: the backquote opens and closes, Escape closes; while open, Enter
    // submits and Backspace deletes. False for a key the console leaves to others.
    bool Key(platform::FrontEndKey key);
    // Typed text goes to the line while the console is open.
    void Text(std::string_view text) {
        if (_open) Type(text);
    }
    void Type(std::string_view text);
    void Backspace();
    void Submit();
    // Told each line before it runs (a recording keeps it).
    std::function<void(const std::string& line)> onSubmit;
    // Runs one line through the world's commands and returns its answer.
    std::string Execute(std::string_view line) const;

    // Smoothed over recent frames.
    void RecordFrame(double seconds);
    double FrameSeconds() const { return _frameSeconds; }

    void Draw(platform::UiRenderer& ui, platform::GlyphQuadBuilder& text, glm::ivec2 viewport) const;
    const std::deque<std::string>& History() const { return _history; }
    const std::string& Line() const { return _line; }

private:
    engine::World& _world;
    std::deque<std::string> _history;
    std::string _line;
    bool _open = false;
    bool _keyOpens;
    double _frameSeconds = 1.0 / 60;
    // Shared with the world's "frametime" command, which may outlive this console.
    std::shared_ptr<bool> _showFrameTime = std::make_shared<bool>(false);
};

}  // namespace app
