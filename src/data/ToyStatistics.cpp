/*
 * Keeps a toy's counts and recent finishing times in the preference store, under keys made from
 * its save name. Each counting call reads the stored value, changes it and sets it again, so
 * nothing is held between calls. A finish also takes the recent times through parseRecent and back
 * through recentText, which drops unusable parts on the way.
 */
#include "data/ToyStatistics.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/PreferenceKeys.h"
#include "platform/storage/Preferences.h"

ToyStatistics ToyStatistics::read(const engine::Preferences& prefs, std::string_view saveName) {
    ToyStatistics stats;
    stats.attempts = prefs.getInt(PreferenceKeys::attemptsKey(saveName));
    stats.finishes = prefs.getInt(PreferenceKeys::finishesKey(saveName));
    stats.faults = prefs.getInt(PreferenceKeys::faultsKey(saveName));
    stats.recent = parseRecent(prefs.getString(PreferenceKeys::recentKey(saveName)));
    return stats;
}

void ToyStatistics::countAttempt(engine::Preferences& prefs, std::string_view saveName) {
    increment(prefs, PreferenceKeys::attemptsKey(saveName));
}

void ToyStatistics::countFault(engine::Preferences& prefs, std::string_view saveName) {
    increment(prefs, PreferenceKeys::faultsKey(saveName));
}

void ToyStatistics::countFinish(engine::Preferences& prefs, std::string_view saveName, float seconds) {
    increment(prefs, PreferenceKeys::finishesKey(saveName));
    const std::string key = PreferenceKeys::recentKey(saveName);
    std::vector<float> times = parseRecent(prefs.getString(key));
    times.push_back(seconds);
    // With five times stored, a sixth pushes out the one at the front, the oldest.
    if (times.size() > kRecentTimes) {
        times.erase(times.begin(), times.end() - static_cast<std::ptrdiff_t>(kRecentTimes));
    }
    prefs.setString(key, recentText(times));
}

void ToyStatistics::increment(engine::Preferences& prefs, const std::string& key) {
    // A count at the top of its range stays there rather than wrap to a negative one.
    const std::int32_t count = prefs.getInt(key);
    if (count < std::numeric_limits<std::int32_t>::max()) {
        // A negative stored count starts over: -5 becomes 1, not -4.
        prefs.setInt(key, count < 0 ? 1 : count + 1);
    }
}

std::string ToyStatistics::recentText(const std::vector<float>& times) {
    std::string text;
    for (const float time : times) {
        char number[32];
        const auto written = std::to_chars(number, number + sizeof number, time);
        if (!text.empty()) {
            text += ',';
        }
        text.append(number, written.ptr);
    }
    return text;
}

std::vector<float> ToyStatistics::parseRecent(std::string_view text) {
    std::vector<float> times;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        float time = 0.0f;
        const auto parsed = std::from_chars(part.data(), part.data() + part.size(), time);
        // from_chars stops at the first character it cannot use, so the end must be reached too:
        // "7.5x" is skipped, not read as 7.5. It also accepts "inf" and "nan", hence the finite
        // check.
        if (parsed.ec == std::errc() && parsed.ptr == part.data() + part.size() && std::isfinite(time) &&
            time > 0.0f) {
            times.push_back(time);
        }
        // A trailing comma leaves an empty rest, which ends the loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // Stored text may list more than five times; the last five count.
    if (times.size() > kRecentTimes) {
        times.erase(times.begin(), times.end() - static_cast<std::ptrdiff_t>(kRecentTimes));
    }
    return times;
}
