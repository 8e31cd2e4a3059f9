/*
 * Checks how finish times turn into comma-separated text and back, and how counts for one toy are
 * kept in the preferences under keys made of the toy's name and the count's name. The first test
 * works on plain text, the second on the store of a test engine.
 */
#include "data/ToyStatistics.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

namespace {

TEST(ToyStatistics, RecentTimesReadBackExactlyAndABadPartCostsOnlyItself) {
    const struct {
        const char* text;
        std::vector<float> times;
    } cases[] = {
        {"", {}},
        {"12.5", {12.5f}},
        {"0.1,7.25,59.9996", {0.1f, 7.25f, 59.9996f}},
        {"1,x,2,,3 ,-4,0,inf,nan,1e39,5", {1.0f, 2.0f, 5.0f}},
        {"1,2,3,4,5,6,7", {3.0f, 4.0f, 5.0f, 6.0f, 7.0f}},  // only the last five count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The mixed list keeps 1, 2 and 5: a trailing space, a value not above zero, a non-finite
        // one and 1e39, which is beyond a float's range, each drop out alone.
        EXPECT_EQ(ToyStatistics::parseRecent(c.text), c.times);
        // Equality is exact, so the text must carry enough digits for the same float to come back.
        EXPECT_EQ(ToyStatistics::parseRecent(ToyStatistics::recentText(c.times)), c.times);
    }
    EXPECT_EQ(ToyStatistics::recentText({0.1f, 12.5f}), "0.1,12.5");
}

TEST(ToyStatistics, CountsKeepTheirKeysAndAFinishKeepsTheLastFiveTimes) {
    testing_support::TestEngine engine;
    engine::Preferences& prefs = engine->prefs();
    for (int i = 1; i <= 7; ++i) {
        ToyStatistics::countAttempt(prefs, "duck");
        ToyStatistics::countFinish(prefs, "duck", static_cast<float>(i));
    }
    ToyStatistics::countFault(prefs, "duck");
    EXPECT_EQ(prefs.getInt("duckattempts"), 7);
    EXPECT_EQ(prefs.getInt("duckfinishes"), 7);
    EXPECT_EQ(prefs.getInt("duckfaults"), 1);
    EXPECT_EQ(prefs.getString("duckrecent"), "3,4,5,6,7");
    EXPECT_FALSE(prefs.hasKey("elephantattempts"));

    // A count at the top of its range, or one edited below zero, stays meaningful.
    prefs.setInt("duckfaults", std::numeric_limits<std::int32_t>::max());
    prefs.setInt("duckattempts", -3);
    // The -3 counts as 0 before one is added, giving 1, and the fault count stays at its maximum
    // instead of wrapping.
    ToyStatistics::countFault(prefs, "duck");
    ToyStatistics::countAttempt(prefs, "duck");
    const ToyStatistics read = ToyStatistics::read(prefs, "duck");
    EXPECT_EQ(read.faults, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(read.attempts, 1);
    EXPECT_EQ(read.recent, (std::vector<float>{3.0f, 4.0f, 5.0f, 6.0f, 7.0f}));
}

}  // namespace
