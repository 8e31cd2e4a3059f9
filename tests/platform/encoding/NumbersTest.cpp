/*
 * Feeds texts to the two number parsers and compares the result with a value or with nothing. A
 * text must be a number from its first character to its last, without spaces or a plus sign, and
 * must fit the requested type.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/encoding/Numbers.h"

using engine::parseNumber;
using engine::parseWholeNumber;

TEST(Numbers, WholeNumbersAreTheWholeTextInDecimalWithinTheirType) {
    // The text 4294967299 is 2^32 + 3 and would pass as 3 if it were cut to 32 bits. The smallest
    // int is written as a subtraction because 2147483648 itself does not fit an int.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"4294967299", {}},
        {" 3", {}},
        {"3 ", {}},
        {"+3", {}},
        {"", {}},
        {"-", {}},
        {"3.0", {}},
        {"0x1F", {}},
        {"1e3", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseWholeNumber<int>(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(parseWholeNumber<std::uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(parseWholeNumber<std::uint32_t>("4294967296"), std::nullopt);
    EXPECT_EQ(parseWholeNumber<std::uint32_t>("-1"), std::nullopt);
}

TEST(Numbers, NumbersAreFiniteDecimalsThatFitAFloat) {
    // The largest float is about 3.4e38, so 1e39 is refused rather than turned into infinity.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3", 3.0f}, {"1e3", 1000.0f}, {".5", 0.5f},
        {"inf", {}},   {"-inf", {}},      {"nan", {}}, {"1e39", {}},     {" 1", {}},
        {"1 ", {}},    {"+1", {}},        {"1,5", {}}, {"", {}},         {"0x10", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseNumber(text), expected) << '"' << text << '"';
    }
}
