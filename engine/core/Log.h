// Log: the engine's warning and error log. Messages go to every sink in order;
// with no sink they go to standard error. Sinks are per thread, so parallel
// simulations each see their own messages.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogMessage&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
};

// A sink added for as long as this object lives.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : _token(Log::AddSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::RemoveSink(_token); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    int _token;
};

// Records every message while alive; used by tests and by tools that report warnings.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& Messages() const { return _messages; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { _messages.clear(); }

private:
    int _token;
    std::vector<LogMessage> _messages;
};

}  // namespace engine
