/*
 * Turns keys and typed text into command lines, runs them through the world's command registry,
 * and draws the prompt and answers over the game. The constructor fills that registry with lambdas
 * that hold the world, the registry or a shared flag, not the console. Submitting a line reports
 * it to the callback, runs it, and keeps echo and answer in a bounded history that drawing reads.
 * Frame times go separately into a running average.
 */
#include "app/DeveloperConsole.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <stdexcept>

#include "app/GameConsoleCommands.h"
#include "engine/core/World.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/io/Preferences.h"
#include "platform/input/InputTranslator.h"
#include "platform/render/UiRenderer.h"
#include "platform/text/GlyphQuadBuilder.h"

namespace app {

namespace {

// Submitting adds two entries, the echo and the answer, so 8 holds the last four commands.
constexpr std::size_t kHistoryLines = 8;
constexpr const char* kHapticPreference = "Haptic";

}  // namespace

DeveloperConsole::DeveloperConsole(engine::World& world, bool keyOpens) : _world(world), _keyOpens(keyOpens) {
    auto& commands = world.Get<engine::ConsoleCommands>();
    commands.Register("timescale", "timescale S: game time runs S times as fast",
                      [&world](const std::vector<std::string>& args) {
                          if (args.size() != 1) return fmt::format("time scale {}", world.GetTime().TimeScale());
                          float scale = 0;
                          try {
                              scale = std::stof(args[0]);
                          } catch (const std::exception&) {
                              return fmt::format("timescale: '{}' is not a number", args[0]);
                          }
                          // Written as a negated range so that NaN, which std::stof accepts as
                          // text, is refused too: comparisons with NaN are false.
                          if (!(scale >= 0 && scale <= 100))
                              return fmt::format("timescale: {} is outside 0..100", args[0]);
                          world.GetTime().SetTimeScale(scale);
                          return fmt::format("time scale {}", scale);
                      });
    commands.Register("haptic", "haptic: turns haptic pulses on or off", [&world](const std::vector<std::string>&) {
        auto& prefs = world.Prefs();
        // An unset preference reads as 1, so the first use turns haptics off.
        int on = prefs.GetInt(kHapticPreference, 1) != 0 ? 0 : 1;
        prefs.SetInt(kHapticPreference, on);
        return std::string(on ? "haptics on" : "haptics off");
    });
    commands.Register("frametime", "frametime: keeps the frame time on screen with the console closed, or not",
                      [shown = _showFrameTime](const std::vector<std::string>&) {
                          *shown = !*shown;
                          return std::string(*shown ? "frame time kept on screen" : "frame time only in the console");
                      });
    // Names are looked up when help runs, so it also lists commands registered after it, such as
    // the game's below.
    commands.Register("help", "help [COMMAND]: lists the commands, or tells what one does",
                      [&commands](const std::vector<std::string>& args) {
                          if (!args.empty()) return commands.Help(args[0]);
                          return fmt::format("{}", fmt::join(commands.Names(), ", "));
                      });
    RegisterGameConsoleCommands(world);
}

void DeveloperConsole::Type(std::string_view text) {
    for (char c : text)
        if (c != '`') _line += c;  // the key that opens the console also types its character
}

void DeveloperConsole::Backspace() {
    // Drop one UTF-8 character, continuation bytes and all.
    while (!_line.empty()) {
        unsigned char last = static_cast<unsigned char>(_line.back());
        _line.pop_back();
        // Continuation bytes look like 10xxxxxx. For é (C3 A9), A9 masks to 80 and the loop goes
        // on; C3 masks to C0 and ends it.
        if ((last & 0xC0) != 0x80) break;
    }
}

bool DeveloperConsole::Key(platform::FrontEndKey key) {
    using platform::FrontEndKey;
    // Tested before the open check, because this key has to work on a closed console too. Toggle
    // leaves the line alone, so half-typed text is still there on reopening.
    if (key == FrontEndKey::Console) {
        if (!_keyOpens) return false;
        Toggle();
        return true;
    }
    if (!_open) return false;
    switch (key) {
        case FrontEndKey::Enter:
            Submit();
            return true;
        case FrontEndKey::Backspace:
            Backspace();
            return true;
        case FrontEndKey::Escape:
            Toggle();
            return true;
        default:
            return false;
    }
}

void DeveloperConsole::Submit() {
    if (_line.empty()) return;
    if (onSubmit) onSubmit(_line);
    _history.push_back("> " + _line);
    _history.push_back(Execute(_line));
    while (_history.size() > kHistoryLines) _history.pop_front();
    // Cleared last: the callback and Execute both read _line, the latter through a view.
    _line.clear();
}

std::string DeveloperConsole::Execute(std::string_view line) const {
    return _world.Get<engine::ConsoleCommands>().Execute(line);
}

// Moves the average 5% of the way to the new time: from 16 ms, one 36 ms frame gives 17 ms.
void DeveloperConsole::RecordFrame(double seconds) { _frameSeconds += (seconds - _frameSeconds) * 0.05; }

void DeveloperConsole::Draw(platform::UiRenderer& ui, platform::GlyphQuadBuilder& text, glm::ivec2 viewport) const {
    glm::vec2 size(viewport);
    // A view 720 pixels high gives 19.44, cut to 19, and a line height of 24.7. The floor of 14
    // takes over below about 519 pixels.
    int fontSize = std::max(14, static_cast<int>(size.y * 0.027f));
    float lineHeight = fontSize * 1.3f;
    float y = lineHeight * 0.4f;
    if (_open) {
        // y counts up from the bottom edge. The prompt starts 0.4 lines up and the eight history
        // lines end at 9.4, so ten lines cover them.
        float height = lineHeight * (kHistoryLines + 2);
        ui.DrawRect({0, 0}, {size.x, height}, {0.02f, 0.03f, 0.06f, 0.85f});
    }
    // In the bottom right corner, on the prompt's line: the HUD keeps its corners at the top.
    if (_open || *_showFrameTime) {
        platform::TextStyle small{.size = fontSize,
                                  .colour = {1, 1, 0.6f, 1},
                                  .align = platform::TextAlign::Right,
                                  .verticalAlign = platform::VerticalAlign::Bottom};
        ui.DrawText(text.Build(fmt::format("{:.1f} ms  ({:.0f} fps)", _frameSeconds * 1000, 1.0 / _frameSeconds),
                               {size.x - 12, y}, small));
    }
    if (!_open) return;
    platform::TextStyle style{
        .size = fontSize, .colour = {0.85f, 0.95f, 0.85f, 1}, .verticalAlign = platform::VerticalAlign::Bottom};
    ui.DrawText(text.Build("] " + _line + "_", {12, y}, style));
    style.colour = {0.7f, 0.75f, 0.8f, 1};
    for (auto line = _history.rbegin(); line != _history.rend(); ++line) {
        y += lineHeight;
        ui.DrawText(text.Build(*line, {12, y}, style));
    }
}

}  // namespace app
