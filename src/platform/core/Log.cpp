#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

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
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> Log::take() {
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}

}  // namespace engine
