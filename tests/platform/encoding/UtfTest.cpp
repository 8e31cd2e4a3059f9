#include "platform/encoding/Utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UtfTest, RoundTripsTextBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "elephant", u"elephant"},
        {"Hungarian", "\xC5\x91\xC5\xB1", {0x0151, 0x0171}},         // "őű"
        {"a surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // U+1F600
        {"the edges", std::string("\x00\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 8), {0x0000, 0xFFFF, 0xDBFF, 0xDFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_TRUE(isValidUtf8(c.utf8));
    }
}

TEST(UtfTest, ReportsUtf8ThatIsNotWellFormed) {
    const std::string texts[] = {
        "\xC5",              // truncated
        "ab\xE2\x82",        // truncated at the end
        "\x80",              // a continuation byte alone
        "\xC0\xAF",          // overlong "/"
        "\xED\xA0\x80",      // an encoded surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xFF",              // never a UTF-8 byte
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(utf8ToUtf16(text), std::nullopt);
        EXPECT_FALSE(isValidUtf8(text));
    }
}

TEST(UtfTest, ReportsUtf16ThatIsNotWellFormed) {
    const std::u16string texts[] = {
        {0xD83D},          // a lead surrogate at the end
        {0xD83D, u'a'},    // a lead surrogate before an ordinary unit
        {0xD83D, 0xD83D},  // two lead surrogates
        {u'a', 0xDE00},    // a trail surrogate alone
        {0xDE00, 0xD83D},  // a pair the wrong way round
    };
    for (const std::u16string& text : texts) {
        EXPECT_EQ(utf16ToUtf8(text), std::nullopt);
    }
}

std::u16string scrambled(std::u16string text, std::uint16_t key) {
    for (char16_t& unit : text) {
        unit = static_cast<char16_t>(unit ^ key);
    }
    return text;
}

// The save file holds the UTF-8 form of a text whose UTF-16 units were XORed with a key below 0x400.
// Such a key keeps ordinary characters ordinary and surrogate pairs pairs, so every text comes back.
TEST(UtfTest, TextScrambledWithASmallKeyComesBackExactly) {
    std::u16string text;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) {
            text.push_back(static_cast<char16_t>(c));
        }
    }
    text += u"\U0001F600\U0010FFFF";
    for (const std::uint16_t key : {std::uint16_t{933}, std::uint16_t{0x3FF}}) {
        SCOPED_TRACE(key);
        const std::u16string secret = scrambled(text, key);
        const std::optional<std::string> file = utf16ToUtf8(secret);
        ASSERT_TRUE(file.has_value());
        const std::optional<std::u16string> read = utf8ToUtf16(*file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(scrambled(*read, key), text);
    }
}

TEST(UtfTest, AKeyThatMakesALoneSurrogateIsReportedNotRepaired) {
    // 'a' XOR D800 is D861, a lead surrogate with no trail after it.
    EXPECT_EQ(utf16ToUtf8(scrambled(u"a", 0xD800)), std::nullopt);
}

TEST(UtfTest, LogTextKeepsUtf8AndEscapesTheRest) {
    struct Case {
        std::string bytes;
        std::string logged;
    };
    const Case cases[] = {
        {"elephant", "elephant"},
        {"teknős \xF0\x9F\x98\x80", "teknős \xF0\x9F\x98\x80"},
        {std::string("a\0b\n\x7f", 5), "a\\x00b\\x0a\\x7f"},
        {"\xC5", "\\xc5"},
        {"\xFF\xC5\x91\xED\xA0\x80", "\\xffő\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(escapedForLog(c.bytes), c.logged);
        EXPECT_TRUE(isValidUtf8(escapedForLog(c.bytes)));
    }
}

}  // namespace
}  // namespace engine
