/*
 * Writes a recording as text and reads it back with checks. Text puts the header and settings
 * first, then the events in stored order, then the 'frames' line. Parse walks the lines with a
 * LineReader, which turns a missing or malformed word into an error naming source and line. Text
 * checks nothing, so frame order and ranges are enforced on reading only.
 */
#include "app/scripting/Recording.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "app/RunLimits.h"
#include "engine/io/FileIO.h"
#include "engine/io/TextExcerpt.h"

namespace scripting {
namespace {

namespace RunLimits = app::RunLimits;

// The first line must equal this exactly; even a trailing carriage return makes Parse refuse the
// text.
constexpr const char* kHeader = "windcharge-recording 1";

const char* TouchWord(platform::RawTouch::Kind kind) {
    switch (kind) {
        case platform::RawTouch::Down:
            return "down";
        case platform::RawTouch::Move:
            return "move";
        case platform::RawTouch::Up:
            return "up";
    }
    return "?";
}

// Hands out the words of one line from left to right. It keeps a reference to the source name, so
// that string must outlive the reader.
class LineReader {
public:
    LineReader(const std::string& line, const std::string& source, int lineNo)
        : _in(line), _source(source), _lineNo(lineNo) {}

    std::string Word() {
        std::string word;
        if (!(_in >> word)) Fail("the line ends early");
        return word;
    }
    template <class T>
    T Number() {
        const std::string word = Word();
        T value{};
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be used up: '12x' stops at the x and fails, as does '1.5' read as
        // an integer. A value too large for T is an error too, not wrapped.
        if (error != std::errc() || end != word.data() + word.size())
            Fail(fmt::format("'{}' is not a number", engine::TextExcerpt(word)));
        return value;
    }
    // The rest of the line, without the space before it.
    std::string Rest() {
        std::string rest;
        std::getline(_in, rest);
        // Only the one separating space goes; further leading spaces are part of the text and
        // survive the round trip.
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        if (rest.empty()) Fail("the line ends early");
        return rest;
    }
    void End() {
        std::string more;
        if (_in >> more) Fail(fmt::format("unexpected '{}'", engine::TextExcerpt(more)));
    }
    [[noreturn]] void Fail(const std::string& message) const {
        throw std::runtime_error(fmt::format("{}:{}: {}", _source, _lineNo, message));
    }

private:
    std::istringstream _in;
    const std::string& _source;
    int _lineNo;
};

}  // namespace

std::string Recording::Text() const {
    std::string text = fmt::format("{}\nseed {}\ndt {}\n", kHeader, seed, dt);
    // 0 stands for the default and is left out; Parse then leaves the field at its initial 0.
    if (start) text += fmt::format("start {}\n", start);
    for (const RecordedEvent& e : events) {
        switch (e.kind) {
            case RecordedEvent::Touch:
                // A plain '{}' gives a float the shortest digits that read back to the same value,
                // so 0.1f is written as 0.1.
                text +=
                    fmt::format("{} {} {} {} {}\n", e.frame, TouchWord(e.touch.kind), e.touch.id, e.touch.x, e.touch.y);
                break;
            case RecordedEvent::Pause:
                text += fmt::format("{} pause\n", e.frame);
                break;
            case RecordedEvent::Resume:
                text += fmt::format("{} resume\n", e.frame);
                break;
            case RecordedEvent::Clock:
                text += fmt::format("{} clock {}\n", e.frame, e.value);
                break;
            case RecordedEvent::TimeScale:
                text += fmt::format("{} timescale {}\n", e.frame, e.value);
                break;
            case RecordedEvent::Step:
                text += fmt::format("{} step {}\n", e.frame, e.value);
                break;
            case RecordedEvent::WallClock:
                text += fmt::format("{} wallclock {}\n", e.frame, e.ticks);
                break;
            case RecordedEvent::Console:
                text += fmt::format("{} console {}\n", e.frame, e.text);
                break;
        }
    }
    // Must stay last: Parse refuses entries after it and takes its absence as a sign of a
    // truncated recording.
    return text + fmt::format("frames {}\n", frames);
}

Recording Recording::Parse(std::string_view text, const std::string& source) {
    Recording recording;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so errors name the line an editor shows.
        ++lineNo;
        if (line.empty()) continue;
        LineReader reader(line, source, lineNo);
        if (lineNo == 1) {
            if (line != kHeader) reader.Fail(fmt::format("not a recording (the first line is not '{}')", kHeader));
            continue;
        }
        if (ended) reader.Fail("nothing may follow 'frames'");
        // A second stream looks at the first word without taking it from the reader, because an
        // event line still needs it as its frame number.
        std::istringstream peek(line);
        std::string first;
        peek >> first;
        // Settings may stand in any order, even between events, as long as 'frames' comes last. A
        // repeated one overwrites the earlier value.
        if (first == "seed" || first == "dt" || first == "start" || first == "frames") {
            reader.Word();
            if (first == "seed") recording.seed = reader.Number<std::uint64_t>();
            if (first == "start") recording.start = reader.Number<std::int64_t>();
            if (first == "dt") {
                recording.dt = reader.Number<double>();
                // The range is tested in the negated form so that NaN, which from_chars accepts,
                // is refused: its comparisons are all false.
                if (!(recording.dt >= RunLimits::kMinStep && recording.dt <= RunLimits::kMaxStep))
                    reader.Fail(fmt::format("the step is {} to {} seconds", RunLimits::kMinStep, RunLimits::kMaxStep));
            }
            if (first == "frames") {
                recording.frames = reader.Number<std::int64_t>();
                if (recording.frames < 0 || recording.frames > RunLimits::kMaxFrames)
                    reader.Fail(fmt::format("a recording is 0 to {} frames long", RunLimits::kMaxFrames));
                ended = true;
            }
            reader.End();
            continue;
        }
        RecordedEvent e{};
        e.frame = reader.Number<std::int64_t>();
        // Several events may share a frame, but the number may not fall: 3, 3, 5 passes and 5, 4
        // fails.
        if (e.frame < 0 || (!recording.events.empty() && e.frame < recording.events.back().frame))
            reader.Fail("the frames go backwards");
        const std::string kind = reader.Word();
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = RecordedEvent::Touch;
            e.touch.kind = kind == "down"   ? platform::RawTouch::Down
                           : kind == "move" ? platform::RawTouch::Move
                                            : platform::RawTouch::Up;
            e.touch.id = reader.Number<long long>();
            e.touch.x = reader.Number<float>();
            e.touch.y = reader.Number<float>();
        } else if (kind == "pause") {
            e.kind = RecordedEvent::Pause;
        } else if (kind == "resume") {
            e.kind = RecordedEvent::Resume;
        } else if (kind == "clock" || kind == "timescale" || kind == "step") {
            e.kind = kind == "clock"  ? RecordedEvent::Clock
                     : kind == "step" ? RecordedEvent::Step
                                      : RecordedEvent::TimeScale;
            e.value = reader.Number<double>();
            // Negated for NaN again; 0 is refused and 10 is still accepted.
            if (e.kind == RecordedEvent::Step && !(e.value > 0 && e.value <= 10))
                reader.Fail("a step is above 0 and at most 10 seconds");
        } else if (kind == "console") {
            e.kind = RecordedEvent::Console;
            // Takes everything up to the line's end, spaces included, so the End call below finds
            // nothing left.
            e.text = reader.Rest();
        } else if (kind == "wallclock") {
            e.kind = RecordedEvent::WallClock;
            e.ticks = reader.Number<std::int64_t>();
        } else {
            reader.Fail(fmt::format("unknown entry '{}'", engine::TextExcerpt(kind)));
        }
        reader.End();
        recording.events.push_back(e);
    }
    // The count stays 0 only for text without a single character; a lone newline already counts as
    // a line.
    if (lineNo == 0) throw std::runtime_error(source + ": the recording is empty");
    if (!ended) throw std::runtime_error(source + ": the recording has no 'frames' line (cut short?)");
    // The order was checked above, so the last event has the highest frame. It may equal the
    // length, for input that arrived after the final frame: with 10 frames, 10 passes and 11
    // fails.
    if (!recording.events.empty() && recording.events.back().frame > recording.frames)
        throw std::runtime_error(source + ": an entry comes after the recording's last frame");
    return recording;
}

Recording Recording::Load(const std::string& path) { return Parse(engine::FileIO::ReadText(path), path); }

void Recording::Save(const std::string& path) const { engine::FileIO::WriteTextAtomic(path, Text()); }

}  // namespace scripting
