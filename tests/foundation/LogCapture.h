/*
 * Swaps in a log sink that appends each line to a list the test can read, and puts the earlier
 * sink back on destruction, so nested captures have to end in reverse order of creation.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

// Collects the engine log's lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::SetSink([this](LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }
    ~LogCapture() { Log::SetSink(previous_); }
    // The sink holds this object's address, so a copy would have no sink of its own and would
    // restore the previous one twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.text == text;
        return n;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    Log::Sink previous_;
};
