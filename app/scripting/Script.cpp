/*
 * Parses a script into a list of commands, at most one per line. Script::Parse cuts the text at
 * newlines and gives each piece to a LineParser, which splits it into tokens and then takes them
 * from left to right: an optional finger prefix, a verb, the verb's arguments. The first fault
 * throws, so a partly parsed script is never returned.
 */
#include "app/scripting/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "app/RunLimits.h"
#include "engine/io/TextExcerpt.h"

namespace scripting {
namespace {

// Text in plain quotes has quoted set and is then refused as a number or an '@' target. The form
// @"Name" leaves it false and reads like a bare @Name.
struct Token {
    std::string text;
    int column;  // 1-based
    bool quoted = false;
};

// The constructor already splits the line, so an unclosed quote throws before Empty or Parse is
// called. The source name is held by reference and must outlive the parser.
class LineParser {
public:
    LineParser(std::string_view line, int lineNo, const std::string& source) : _lineNo(lineNo), _source(source) {
        Tokenize(line);
    }

    bool Empty() const { return _tokens.empty(); }

    Command Parse() {
        int finger = 0;
        bool fingerGiven = false;
        if (PeekIs("finger")) {
            Take();
            // Checked before the conversion: a huge number has no int, and 1.5 must not become 1.
            double number = Number("a finger number");
            if (number < 0 || number > 9 || number != std::floor(number)) Fail(_last, "a finger number is 0 to 9");
            finger = static_cast<int>(number);
            fingerGiven = true;
        }
        const Token& verb = Take("a command");
        Action action = Build(verb, finger, fingerGiven);
        // Build takes only the tokens its verb needs, so leftovers show up here: 'pause 3' fails
        // at the 3.
        if (_pos < _tokens.size()) Fail(_tokens[_pos], "unexpected '" + Shown(_tokens[_pos]) + "' after the command");
        return {std::move(action), _lineNo};
    }

private:
    Action Build(const Token& verb, int finger, bool fingerGiven) {
        const std::string& v = verb.text;
        if (v == "down") return FingerDown{finger, TargetArg()};
        if (v == "move") return FingerMove{finger, TargetArg()};
        if (v == "up") {
            // A bare 'up' carries no point. Once anything follows, the target must be complete, so
            // 'up 5' fails for want of a y.
            if (_pos == _tokens.size()) return FingerUp{finger, std::nullopt};
            return FingerUp{finger, TargetArg()};
        }
        // This has to come after the three finger verbs and before the rest. A separate flag is
        // needed because finger is 0 by default: 'finger 0 wait 1' must fail while 'wait 1'
        // passes.
        if (fingerGiven) Fail(verb, "'finger' goes only with down, move and up");
        if (v == "wait") return Wait{Seconds()};
        if (v == "hold") return Hold{Seconds()};
        if (v == "tap") return Tap{Name("a button name")};
        if (v == "until") {
            std::string name = Name("a scene object name");
            // Without a time the limit is 60 seconds, so 'until Door' and 'until Door 60' give the
            // same command.
            return Until{std::move(name), _pos < _tokens.size() ? Seconds() : 60.0};
        }
        if (v == "timescale") {
            float s = FloatNumber("a time scale");
            if (s < 0) Fail(_last, "the time scale cannot be negative");
            return SetTimeScale{s};
        }
        if (v == "clock") {
            const Token& t = Take("a signed number of seconds, like +3600");
            if (t.text.empty() || (t.text[0] != '+' && t.text[0] != '-'))
                Fail(t, "the clock moves by a signed number of seconds, like +3600 or -60");
            // from_chars reads a minus sign but no plus, so the plus is cut off first: '+3600' is
            // parsed as '3600', '-60' as it stands.
            return MoveClock{ParseNumber(t, t.text[0] == '+' ? t.text.substr(1) : t.text)};
        }
        if (v == "pause") return Pause{};
        if (v == "resume") return Resume{};
        if (v == "quit") return Quit{};
        if (v == "dump") return Dump{_pos < _tokens.size() ? Take().text : std::string{}};
        if (v == "console") {
            // The line is rebuilt from tokens joined by single spaces, so runs of blanks shrink
            // and quote marks disappear.
            std::string line = Take("a console command, like 'currency 100'").text;
            while (_pos < _tokens.size()) line += " " + Take().text;
            return ConsoleLine{line};
        }
        Fail(verb, "unknown command '" + Shown(verb) + "'");
    }

    Target TargetArg() {
        const Token& first = Take("a screen point 'X Y' or a scene object '@Name'");
        // A name quoted as a whole, "@Door", is no target: it falls through to the number parser
        // and is refused there.
        if (!first.quoted && !first.text.empty() && first.text[0] == '@') {
            std::string name = first.text.substr(1);
            if (name.empty()) Fail(first, "a scene object name follows '@'");
            return Target{{}, {}, name};
        }
        float x = ToFloat(first, ParseNumber(first, first.text));
        float y = FloatNumber("the screen point's y");
        return Target{x, y, {}};
    }

    double Seconds() {
        double s = Number("a number of seconds");
        if (s < 0) Fail(_last, "seconds cannot be negative");
        if (s > app::RunLimits::kMaxSeconds)
            Fail(_last,
                 fmt::format("{} seconds is more than a run may last ({})", Shown(_last), app::RunLimits::kMaxSeconds));
        return s;
    }

    std::string Name(const char* what) { return Take(what).text; }

    double Number(const char* what) {
        const Token& t = Take(what);
        return ParseNumber(t, t.text);
    }

    float FloatNumber(const char* what) {
        const Token& t = Take(what);
        return ToFloat(t, ParseNumber(t, t.text));
    }

    // Converting a double beyond the float range is undefined, so it is refused here.
    float ToFloat(const Token& t, double value) {
        if (std::fabs(value) > std::numeric_limits<float>::max()) Fail(t, "'" + Shown(t) + "' is too large");
        return static_cast<float>(value);
    }

    double ParseNumber(const Token& t, std::string_view text) {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The finite check is needed because from_chars also reads 'inf' and 'nan'. All of the
        // text must be used, so '1.5s' is refused.
        if (t.quoted || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(t, "'" + Shown(t) + "' is not a number");
        return value;
    }

    static std::string Shown(const Token& t) { return engine::TextExcerpt(t.text); }

    bool PeekIs(std::string_view word) const { return _pos < _tokens.size() && _tokens[_pos].text == word; }

    const Token& Take(const char* what = nullptr) {
        if (_pos >= _tokens.size()) {
            Token end{"", _endColumn};
            Fail(end, std::string("expected ") + (what ? what : "more"));
        }
        // Kept as a copy so that callers who see only the converted value, such as Seconds, can
        // still point at the token when it is out of range.
        _last = _tokens[_pos];
        return _tokens[_pos++];
    }

    [[noreturn]] void Fail(const Token& at, const std::string& message) const {
        throw ScriptError(_source, _lineNo, at.column, message);
    }

    void Tokenize(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            // The carriage return counts as blank because lines are cut at the newline alone;
            // files with Windows line ends parse the same.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // A '#' ends the line even right after a word, so 'a#b' leaves 'a'. Inside quotes it
            // is ordinary text, since the quoted branch jumps past the closing quote.
            if (c == '#') break;
            int column = static_cast<int>(i) + 1;
            // "quoted name", or @"quoted object name" for names with spaces.
            bool object = c == '@' && i + 1 < line.size() && line[i + 1] == '"';
            if (c == '"' || object) {
                std::size_t open = object ? i + 1 : i;
                std::size_t close = line.find('"', open + 1);
                if (close == std::string_view::npos)
                    throw ScriptError(_source, _lineNo, column, "a quoted name is not closed");
                // For @"Front Door" at the start of a line, open is 1 and close is 12; the token
                // becomes '@Front Door' and scanning goes on at 13.
                std::string text(line.substr(open + 1, close - open - 1));
                _tokens.push_back({object ? "@" + text : text, column, !object});
                i = close + 1;
                continue;
            }
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
            _tokens.push_back({std::string(line.substr(start, i - start)), column, false});
        }
        _endColumn = static_cast<int>(line.size()) + 1;
    }

    int _lineNo;
    const std::string& _source;
    std::vector<Token> _tokens;
    std::size_t _pos = 0;
    Token _last{"", 1};
    int _endColumn = 1;
};

}  // namespace

Script Script::Parse(std::string_view text, const std::string& source) {
    Script script;
    int lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // With no newline left, end is the text's size and start moves one past it, which stops
        // the loop. Text ending in a newline yields one more, empty line, which adds no command.
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        LineParser line(text.substr(start, end - start), lineNo, source);
        if (!line.Empty()) script._commands.push_back(line.Parse());
        start = end + 1;
    }
    return script;
}

Script Script::Load(const std::string& path) {
    std::error_code error;
    // Opening a folder can succeed on some platforms and fail only at the read, so it is ruled out
    // first. The error_code overload does not throw; a missing path gives false and is reported by
    // the open below.
    if (std::filesystem::is_directory(path, error)) throw std::runtime_error(path + ": a folder, not a script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the script");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

}  // namespace scripting
