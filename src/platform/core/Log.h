#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* levelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines are kept until somebody takes them (the console's `log`, a test), and are
// echoed to standard error so that a person running the game sees them; standard output stays free
// for the console's answers.
class Log {
  public:
    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    // The lines written since the last call, oldest first.
    std::vector<LogLine> take();
    const std::vector<LogLine>& pending() const { return lines_; }

    void setEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace engine
