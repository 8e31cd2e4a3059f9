/*
 * Checks how a toy's attempts, finishes and faults are kept in the preferences under keys that
 * start with the toy's name. Recent finishes are text such as 12.5@a1#4 (seconds, device,
 * attempt), and counts are text such as a1:4:2:3 (attempts, finishes, faults of one device).
 * Counting raises this device's part and rewrites the totals, which are sums over the devices.
 * Reading finishes skips bad parts, while reading counts refuses the whole text.
 */
#include "data/ToyStatistics.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

namespace {

using Finish = ToyStatistics::Finish;
using Counts = ToyStatistics::Counts;

TEST(ToyStatistics, RecentFinishesReadBackExactlyAndABadPartCostsOnlyItself) {
    // A bare time has no device and attempt 0. In the fourth row "3 " falls to its trailing space,
    // -4 and 0 are not above zero, and 1e39 is too large for a float. In the fifth only 7@a#2 has
    // both a well-formed device and a well-formed attempt. Of seven good times the last five stay.
    const struct {
        const char* text;
        std::vector<Finish> finishes;
    } cases[] = {
        {"", {}},
        {"12.5", {{12.5f, "", 0}}},
        {"0.1@a1#3,7.25,59.9996@file-0f#0", {{0.1f, "a1", 3}, {7.25f, "", 0}, {59.9996f, "file-0f", 0}}},
        {"1,x,2,,3 ,-4,0,inf,nan,1e39,5", {{1.0f, "", 0}, {2.0f, "", 0}, {5.0f, "", 0}}},
        {"1@,2@a,3@a#,4@a#-1,5@a b#1,6@a#1#2,7@a#2", {{7.0f, "a", 2}}},
        {"1,2,3,4,5,6,7", {{3.0f, "", 0}, {4.0f, "", 0}, {5.0f, "", 0}, {6.0f, "", 0}, {7.0f, "", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToyStatistics::parseFinishes(c.text), c.finishes);
        // Compared as exact floats, so the written text must carry enough digits to read back the
        // same value.
        EXPECT_EQ(ToyStatistics::parseFinishes(ToyStatistics::finishesText(c.finishes)), c.finishes);
        std::vector<float> times;
        for (const Finish& f : c.finishes) {
            times.push_back(f.seconds);
        }
        EXPECT_EQ(ToyStatistics::parseRecent(c.text), times);
    }
    EXPECT_EQ(ToyStatistics::finishesText({{0.1f, "", 0}, {12.5f, "a1", 4}}), "0.1,12.5@a1#4");
}

TEST(ToyStatistics, CountsByDeviceAreRefusedWholeWhenAnyPartIsNotOfTheirForm) {
    const ToyStatistics::DeviceCounts two = {{"a1", {4, 2, 3}}, {"file-9", {0, 0, 2147483647}}};
    EXPECT_EQ(ToyStatistics::parseCounts("a1:4:2:3,file-9:0:0:2147483647"), two);
    EXPECT_EQ(ToyStatistics::parseCounts(ToyStatistics::countsText(two)), two);
    // Empty text is a valid empty set of counts, distinct from the nullopt of a refusal.
    EXPECT_EQ(ToyStatistics::parseCounts(""), ToyStatistics::DeviceCounts());
    // Among these are a count one above the 32-bit maximum, a device named twice, an empty name, a
    // trailing comma, a plus sign and a name of 41 characters.
    for (const char* bad : {"a1:4:2", "a1:4:2:3:5", "a1:-1:0:0", "a1:2147483648:0:0", "a1:1:1:1,a1:2:2:2",
                            ":1:1:1", "a b:1:1:1", "a1:1:1:1,", "a1:+1:0:0", "a1:1.5:0:0",
                            "0123456789012345678901234567890123456789x:1:1:1"}) {
        EXPECT_EQ(ToyStatistics::parseCounts(bad), std::nullopt) << bad;
    }
}

TEST(ToyStatistics, CountsGoToThisDeviceAndTheTotalsAreTheSumsOfAllDevices) {
    testing_support::TestEngine engine;
    engine::Preferences& prefs = engine->prefs();
    for (int i = 1; i <= 7; ++i) {
        // The attempt is counted before its finish because the finish takes the number of the
        // latest attempt. Seven rounds leave finishes 3 to 7 in the recent list.
        ToyStatistics::countAttempt(prefs, "duck");
        ToyStatistics::countFinish(prefs, "duck", static_cast<float>(i));
    }
    ToyStatistics::countFault(prefs, "duck");
    const std::string device = ToyStatistics::thisDevice(prefs);
    EXPECT_EQ(device.size(), 16u);
    EXPECT_EQ(prefs.getString("deviceId"), device);
    EXPECT_EQ(prefs.getInt("duckattempts"), 7);
    EXPECT_EQ(prefs.getInt("duckfinishes"), 7);
    EXPECT_EQ(prefs.getInt("duckfaults"), 1);
    EXPECT_EQ(prefs.getString("duckcounts"), device + ":7:7:1");
    // Each recent time names its attempt.
    EXPECT_EQ(prefs.getString("duckrecent"), "3@" + device + "#3,4@" + device + "#4,5@" + device + "#5,6@" +
                                                 device + "#6,7@" + device + "#7");
    EXPECT_FALSE(prefs.hasKey("elephantattempts"));

    // Another device's part adds to the totals; this device only ever raises its own.
    ToyStatistics::DeviceCounts counts = ToyStatistics::deviceCounts(prefs, "duck", device);
    // The other device's faults already fill a 32-bit integer, so adding this device's would
    // overflow a plain sum.
    counts["other"] = {10, 0, 2147483647};
    ToyStatistics::storeCounts(prefs, "duck", counts);
    ToyStatistics::countAttempt(prefs, "duck");
    ToyStatistics::countFault(prefs, "duck");
    const ToyStatistics read = ToyStatistics::read(prefs, "duck");
    // 8 attempts here and 10 on the other device.
    EXPECT_EQ(read.attempts, 18);
    EXPECT_EQ(read.faults, std::numeric_limits<std::int32_t>::max());  // the sum stops at the top
    // The capped total does not flow back: this device's faults go from 1 to 2.
    EXPECT_EQ(ToyStatistics::deviceCounts(prefs, "duck", device).at(device), (Counts{8, 7, 2}));
    EXPECT_EQ(read.recent, (std::vector<float>{3.0f, 4.0f, 5.0f, 6.0f, 7.0f}));
}

// A store written before counts were kept per device holds totals alone: they are this device's.
TEST(ToyStatistics, TotalsFromBeforeDevicesBecomeThisDevicesPart) {
    testing_support::TestEngine engine;
    engine::Preferences& prefs = engine->prefs();
    prefs.setInt("duckattempts", 4);
    prefs.setInt("duckfinishes", 2);
    prefs.setInt("goosefaults", -3);  // edited below zero: none
    // With no counts by device stored yet, the old total of 4 is taken over and raised to 5, and
    // the 2 finishes stay.
    ToyStatistics::countAttempt(prefs, "duck");
    ToyStatistics::countFault(prefs, "goose");
    const std::string device = ToyStatistics::thisDevice(prefs);
    EXPECT_EQ(prefs.getString("duckcounts"), device + ":5:2:0");
    EXPECT_EQ(prefs.getInt("duckattempts"), 5);
    EXPECT_EQ(prefs.getInt("goosefaults"), 1);
    // A device id that is not of the form made is made anew.
    prefs.setString("deviceId", "not an id");
    EXPECT_NE(ToyStatistics::thisDevice(prefs), "not an id");
}

TEST(ToyStatistics, MergedFinishesKeepEachFinishOnceTheFirstListFirst) {
    const std::vector<Finish> theirs = {{9.0f, "b", 1}, {8.0f, "a", 2}, {7.0f, "", 0}};
    const std::vector<Finish> ours = {{8.0f, "a", 2}, {6.0f, "a", 3}, {7.0f, "", 0}};
    // The name after each list is given to its finishes that have no device. So the two 7.0
    // entries become file-1's and a's and both stay, while attempt 2 of a, found in both lists, is
    // kept once.
    EXPECT_EQ(ToyStatistics::mergedFinishes(theirs, "file-1", ours, "a"),
              (std::vector<Finish>{
                  {9.0f, "b", 1}, {8.0f, "a", 2}, {7.0f, "file-1", 0}, {6.0f, "a", 3}, {7.0f, "a", 0}}));
    // Merging the result again changes nothing; only the last five are kept.
    const std::vector<Finish> once = ToyStatistics::mergedFinishes(theirs, "file-1", ours, "a");
    // Every finish has a device by now, so the names x and y are not used.
    EXPECT_EQ(ToyStatistics::mergedFinishes(once, "x", once, "y"), once);
    EXPECT_EQ(ToyStatistics::mergedFinishes(once, "x", {{1.0f, "c", 1}}, "y").size(), 5u);
}

}  // namespace
