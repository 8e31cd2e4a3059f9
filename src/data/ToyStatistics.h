#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Preferences;
}

// A toy's record beyond its best time and grade: how often it was tried, finished and missed, and
// its last few finishing times. All of it lives in the preference store under the toy's save name,
// so it is flushed in the same atomic write as the results of the frame that changed it.
class ToyStatistics {
  public:
    // The finishing times kept for the chart.
    static constexpr std::size_t kRecentTimes = 5;

    std::int32_t attempts = 0;
    std::int32_t finishes = 0;
    std::int32_t faults = 0;
    std::vector<float> recent;  // oldest first, at most kRecentTimes

    static ToyStatistics read(const engine::Preferences& prefs, std::string_view saveName);

    // A board took its first send.
    static void countAttempt(engine::Preferences& prefs, std::string_view saveName);
    // A wrong piece was sent.
    static void countFault(engine::Preferences& prefs, std::string_view saveName);
    // An attempt finished in `seconds`: counted, and the time joins the recent ones.
    static void countFinish(engine::Preferences& prefs, std::string_view saveName, float seconds);

    // The recent times as stored: shortest decimals that read back exactly, comma-separated. A part
    // that is not a positive finite number is skipped, so a hand-edited text costs only that part.
    static std::string recentText(const std::vector<float>& times);
    static std::vector<float> parseRecent(std::string_view text);

  private:
    static void increment(engine::Preferences& prefs, const std::string& key);
};
