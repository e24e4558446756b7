/*
 * Delivers each message to the calling thread's sinks in the order they were added, or to standard
 * error when there are none. Info, Warning and Error all pass through Write. LogCapture is itself
 * a sink that stores what it hears until it is destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    int token;
    Log::Sink sink;
};

thread_local std::vector<SinkEntry> tSinks;
// Each thread counts from 1, so a token means something only on the thread that added the sink;
// elsewhere the same number may name another sink.
thread_local int tNextToken = 1;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogMessage message{level, std::string(text)};
    if (tSinks.empty()) {
        std::fprintf(stderr, "%s: %s\n", LevelName(level), message.text.c_str());
        return;
    }
    // A sink may remove itself while we iterate; walk a copy.
    auto sinks = tSinks;
    // Because this is a copy, a sink removed by an earlier one still gets this message, and one
    // added now first hears the next.
    for (auto& entry : sinks) entry.sink(message);
}

int Log::AddSink(Sink sink) {
    int token = tNextToken++;
    tSinks.push_back({token, std::move(sink)});
    return token;
}

void Log::RemoveSink(int token) {
    std::erase_if(tSinks, [token](const SinkEntry& e) { return e.token == token; });
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so a capture must be destroyed on the thread that made
    // it, or the sink stays behind.
    _token = Log::AddSink([this](const LogMessage& m) { _messages.push_back(m); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_token); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& m : _messages)
        if (m.level == level) out.push_back(m.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& m : _messages)
        if (m.level == level && m.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
