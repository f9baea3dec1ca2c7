/*
 * Sends each log line to the installed sink or, when there is none, to stdout for info and stderr
 * for the rest.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace {
Log::Sink& CurrentSink() {
    // Created on first use, so logging works even from constructors of static objects.
    static Log::Sink sink;
    return sink;
}
void Write(LogLevel level, const std::string& text) {
    if (auto& s = CurrentSink()) {
        s(level, text);
        return;
    }
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(out, "%s%s\n", prefix, text.c_str());
    std::fflush(out);
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

Log::Sink Log::SetSink(Sink sink) {
    Sink old = CurrentSink();
    CurrentSink() = std::move(sink);
    return old;
}
