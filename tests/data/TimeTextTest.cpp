#include <gtest/gtest.h>

#include <limits>

#include "data/TimeText.h"

namespace {

struct TextCase {
    float seconds;
    const char* clock;
    const char* shortText;
    const char* longText;
};

// The rows are the times a player meets: under a minute, the 60 s edge, minutes, over an hour,
// rounding to the millisecond, and a negative time that no clock produces but a text must survive.
const TextCase kTexts[] = {
    {0.0f, "00", "00.00 s", "0 m : 00 s : 00 ms"},
    {7.5f, "07", "07.500 s", "0 m : 07 s : 500 ms"},
    {12.3f, "12", "12.300 s", "0 m : 12 s : 300 ms"},
    {45.005f, "45", "45.05 s", "0 m : 45 s : 05 ms"},  // milliseconds padded to two digits only
    {59.4f, "59", "59.400 s", "0 m : 59 s : 400 ms"},
    {59.9994f, "59", "59.999 s", "0 m : 59 s : 999 ms"},
    {59.9996f, ">", "00.00 s", "1 m : 00 s : 00 ms"},  // rounds to a whole minute: shown as one
    {60.0f, ">", "00.00 s", "1 m : 00 s : 00 ms"},
    {70.0f, ">", "10.00 s", "1 m : 10 s : 00 ms"},
    {83.25f, ">", "23.250 s", "1 m : 23 s : 250 ms"},
    {3725.5f, ">", "05.500 s", "2 m : 05 s : 500 ms"},  // hours never show
    {0.0625f, "00", "00.63 s", "0 m : 00 s : 63 ms"},   // an exact half rounds up
    // Below zero the half rounds away from zero too, and each part is written with its own sign, as
    // the format writes each argument on its own.
    {-0.0625f, "00", "00.-63 s", "0 m : 00 s : -63 ms"},
    {-7.5f, "-07", "-07.-500 s", "0 m : -07 s : -500 ms"},
    {-83.25f, "-23", "-23.-250 s", "-1 m : -23 s : -250 ms"},
};

TEST(TimeText, FormatsEveryTimeTheSameWayEverywhere) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeText::runningClock(c.seconds), c.clock);
        EXPECT_EQ(TimeText::shortForm(c.seconds), c.shortText);
        EXPECT_EQ(TimeText::longForm(c.seconds), c.longText);
    }
}

TEST(TimeText, SplitRoundsToTheNearestMillisecondAndWrapsLikeAClock) {
    struct SplitCase {
        float seconds;
        long long total;
        int hours, minutes, secs, millis;
    };
    const SplitCase cases[] = {
        {45.005f, 45005, 0, 0, 45, 5},  // the float is a hair above: widened, not lost
        {3725.5f, 3725500, 1, 2, 5, 500},    {90061.5f, 90061500, 1, 1, 1, 500},  // 25 h wrap to 1 h
        {-83.25f, -83250, 0, -1, -23, -250},  // parts of a negative time keep its sign
        {59.9996f, 60000, 0, 1, 0, 0},        // rounding can carry into the next minute
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TimeText::Split s = TimeText::split(c.seconds);
        EXPECT_EQ(s.totalMilliseconds, c.total);
        EXPECT_EQ(s.hours, c.hours);
        EXPECT_EQ(s.minutes, c.minutes);
        EXPECT_EQ(s.seconds, c.secs);
        EXPECT_EQ(s.milliseconds, c.millis);
    }
}

TEST(TimeText, ATimeNoClockCanReachStillGivesAText) {
    // Not a number reads as no time at all; a time past any count of milliseconds is held to one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TimeText::runningClock(nan), ">");
    EXPECT_EQ(TimeText::shortForm(nan), "00.00 s");
    EXPECT_EQ(TimeText::split(1e30f).totalMilliseconds, TimeText::split(1e20f).totalMilliseconds);
    EXPECT_GT(TimeText::split(1e30f).totalMilliseconds, 0);
    EXPECT_LT(TimeText::split(-1e30f).totalMilliseconds, 0);
}

TEST(TimeText, TheChoosingTimeDecidesTheForm) {
    // At a finish the attempt chooses for the best time too; at a board start the best time itself.
    EXPECT_EQ(TimeText::chosenForm(45.5f, 70.0f), "0 m : 45 s : 500 ms");
    EXPECT_EQ(TimeText::chosenForm(45.5f, 59.9f), "45.500 s");
    EXPECT_EQ(TimeText::bestTimeForm(75.25f), "1 m : 15 s : 250 ms");
    EXPECT_EQ(TimeText::bestTimeForm(59.5f), "59.500 s");
    EXPECT_EQ(TimeText::bestTimeForm(0.0f), "00.00 s");  // a toy never finished
    // The form follows the time as it rounds, so a time a hair under a minute never reads "00.00 s".
    EXPECT_EQ(TimeText::bestTimeForm(59.9996f), "1 m : 00 s : 00 ms");
    EXPECT_EQ(TimeText::chosenForm(30.0f, 59.9996f), "0 m : 30 s : 00 ms");
    EXPECT_EQ(TimeText::bestTimeForm(59.9994f), "59.999 s");
}

TEST(TimeText, NumbersShowUpToSevenSignificantDigits) {
    const std::pair<float, const char*> cases[] = {
        {10.0f, "10"},
        {7.5f, "7.5"},
        {6.0f, "6"},
        {0.1f, "0.1"},
        {4.25f, "4.25"},
        {0.0f, "0"},
        {123.4567f, "123.4567"},
        {1234.5678f, "1234.568"},
        {-2.5f, "-2.5"},
        {12345678.0f, "1.234568E+07"},
        {0.000001f, "1E-06"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(TimeText::number(value), text) << value;
    }
}

}  // namespace
