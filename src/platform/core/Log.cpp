#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr std::size_t kKeptLines = 10000;
}  // namespace

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string text) {
    if (echo_) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    }
    // Nobody may ever take the lines of a long window run: the oldest go first.
    if (lines_.size() >= kKeptLines) {
        lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    }
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> Log::take() {
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}

}  // namespace engine
