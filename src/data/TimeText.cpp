#include "data/TimeText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// An integer padded with zeros to at least `digits` digits; a negative one gets its minus in front of
// the padded digits ("-07"), so each part of a negative time carries its own sign.
std::string padded(long long value, int digits) {
    char buffer[32];
    if (value < 0) {
        std::snprintf(buffer, sizeof buffer, "-%0*lld", digits, -value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    }
    return buffer;
}

// Far beyond any clock, and still clear of the ends of the integer it is converted to.
constexpr double kMaxMilliseconds = 9.0e18;
constexpr std::int64_t kMinuteMilliseconds = 60000;

// Asked of the rounded time, since its digits are the ones shown: 59.9996 s reads as a whole
// minute, and in the short form its seconds would wrap round to "00".
bool underAMinute(float seconds) {
    return !std::isnan(seconds) && TimeText::split(seconds).totalMilliseconds < kMinuteMilliseconds;
}

}  // namespace

TimeText::Split TimeText::split(float seconds) {
    // Widened first: a float times 1000 would already have lost the millisecond it is rounded to.
    double scaled = static_cast<double>(seconds) * 1000.0;
    // Converting a value the integer cannot hold is undefined; no clock reaches these, so they
    // only have to give some text rather than any behaviour at all.
    if (std::isnan(scaled)) {
        scaled = 0.0;
    }
    scaled = std::clamp(scaled, -kMaxMilliseconds, kMaxMilliseconds);
    Split s;
    s.totalMilliseconds = static_cast<std::int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    s.hours = static_cast<int>((s.totalMilliseconds / 3600000) % 24);
    s.minutes = static_cast<int>((s.totalMilliseconds / 60000) % 60);
    s.seconds = static_cast<int>((s.totalMilliseconds / 1000) % 60);
    s.milliseconds = static_cast<int>(s.totalMilliseconds % 1000);
    return s;
}

std::string TimeText::runningClock(float seconds) {
    if (!underAMinute(seconds)) {
        return ">";
    }
    return padded(split(seconds).seconds, 2);
}

std::string TimeText::shortForm(float seconds) {
    const Split s = split(seconds);
    return padded(s.seconds, 2) + "." + padded(s.milliseconds, 2) + " s";
}

std::string TimeText::longForm(float seconds) {
    const Split s = split(seconds);
    return padded(s.minutes, 1) + " m : " + padded(s.seconds, 2) + " s : " + padded(s.milliseconds, 2) +
           " ms";
}

std::string TimeText::chosenForm(float seconds, float chooser) {
    return underAMinute(chooser) ? shortForm(seconds) : longForm(seconds);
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
