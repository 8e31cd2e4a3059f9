#include "flow/TimeText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A non-negative number padded with zeros to at least `digits` digits.
std::string padded(long long value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    return buffer;
}

// The clock parts are all zero or all of one sign; the sign is written once, in front, so a negative
// time reads "-07.500 s" rather than with a minus inside every part.
const char* sign(const TimeText::Split& s) {
    return s.totalMilliseconds < 0 ? "-" : "";
}

}  // namespace

TimeText::Split TimeText::split(float seconds) {
    // Widened first: a float times 1000 would already have lost the millisecond it is rounded to.
    const double scaled = static_cast<double>(seconds) * 1000.0;
    Split s;
    s.totalMilliseconds = static_cast<std::int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    s.hours = static_cast<int>((s.totalMilliseconds / 3600000) % 24);
    s.minutes = static_cast<int>((s.totalMilliseconds / 60000) % 60);
    s.seconds = static_cast<int>((s.totalMilliseconds / 1000) % 60);
    s.milliseconds = static_cast<int>(s.totalMilliseconds % 1000);
    return s;
}

std::string TimeText::runningClock(float seconds) {
    if (!(seconds < 60.0f)) {
        return ">";
    }
    const Split s = split(seconds);
    return sign(s) + padded(std::llabs(s.seconds), 2);
}

std::string TimeText::shortForm(float seconds) {
    const Split s = split(seconds);
    return sign(s) + padded(std::llabs(s.seconds), 2) + "." + padded(std::llabs(s.milliseconds), 2) + " s";
}

std::string TimeText::longForm(float seconds) {
    const Split s = split(seconds);
    return sign(s) + padded(std::llabs(s.minutes), 1) + " m : " + padded(std::llabs(s.seconds), 2) +
           " s : " + padded(std::llabs(s.milliseconds), 2) + " ms";
}

std::string TimeText::chosenForm(float seconds, float chooser) {
    return chooser < 60.0f ? shortForm(seconds) : longForm(seconds);
}

std::string TimeText::number(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0.0f ? "-Infinity" : "Infinity";
    }
    // Seven significant digits is all a float holds; more would show the binary noise of 0.1f.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}
