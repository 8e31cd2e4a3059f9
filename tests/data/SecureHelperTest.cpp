#include "data/SecureHelper.h"

#include <gtest/gtest.h>

#include "platform/encoding/Utf.h"

namespace {

constexpr std::int32_t kKey = 933;

std::size_t utf16Length(const std::string& text) {
    return engine::utf8ToUtf16(text).value().size();
}

TEST(SecureHelperTest, ScramblingTwiceGivesTheTextBackWithEveryUnitKept) {
    const std::string texts[] = {
        "",
        "elephant",
        "Árvíztűrő tükörfúrógép ŐŰőű",
        "\xF0\x9F\x90\x98 elef\xC3\xA1nt",  // an elephant emoji: a surrogate pair in UTF-16
        R"({"ThreeName":["Elephant \"Dumbo\" \\ 1"]})",
        "line\nbreak\ttab",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::optional<std::string> scrambled = SecureHelper::EncryptDecrypt(text, kKey);
        ASSERT_TRUE(scrambled.has_value());
        EXPECT_EQ(utf16Length(*scrambled), utf16Length(text));
        if (!text.empty()) {
            EXPECT_NE(*scrambled, text);
        }
        EXPECT_EQ(SecureHelper::EncryptDecrypt(*scrambled, kKey), text);
    }
}

TEST(SecureHelperTest, ScramblingXorsEachUtf16UnitWithTheLow16BitsOfTheKey) {
    struct Case {
        std::string text;
        std::int32_t key;
        std::string scrambled;
    };
    const Case cases[] = {
        {"A", kKey, "\u03E4"},              // 0x41 ^ 0x3A5
        {"\u0151", kKey, "\u02F4"},         // ő
        {"A", kKey + (7 << 16), "\u03E4"},  // the high bits take no part
        {"A", 0, "A"},
        // U+1F418 is D83D DC18; each unit ^ 0x3A5 gives DB98 DFBD, still a pair: U+F63BD.
        {"\U0001F418", kKey, "\U000F63BD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SecureHelper::EncryptDecrypt(c.text, c.key), c.scrambled);
    }
}

TEST(SecureHelperTest, ScramblingRefusesBrokenTextAndLoneSurrogates) {
    EXPECT_EQ(SecureHelper::EncryptDecrypt("caf\xC3", kKey), std::nullopt);  // cut in the middle of é
    // 0x41 ^ 0xD800 is 0xD841, a lead surrogate with no trail: it has no UTF-8 form.
    EXPECT_EQ(SecureHelper::EncryptDecrypt("A", 0xD800), std::nullopt);
}

TEST(SecureHelperTest, HashIsTheSha256OfTheUtf8BytesAsLowerCaseHex) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"árvíztűrő tükörfúrógép", "8f78453bcd88cb902c86638bafa48432fcbc262ede1eeacc2b623e14b1ea0a92"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(SecureHelper::Hash(text), digest) << text;
    }
}

}  // namespace
