#pragma once
#include <functional>
#include <string>

enum class LogLevel { Info, Warning, Error };

/// The engine's log: info, warning and error lines to a replaceable sink (stdout/stderr by default).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    /// Replaces the sink; an empty function restores the default. Returns the previous sink.
    static Sink SetSink(Sink sink);
};
