#include "platform/encoding/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// RFC 4648, section 10.
TEST(Base64Test, MatchesTheRfcVectorsBothWays) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        EXPECT_EQ(base64Encode(std::span<const std::uint8_t>(bytesOf(c.bytes))), c.text);
        EXPECT_EQ(base64Decode(c.text), bytesOf(c.bytes));
    }
}

TEST(Base64Test, UsesTheStandardAlphabetAndKeepsEveryByte) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    const std::string text = base64Encode(all);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(base64Encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
    EXPECT_EQ(base64Decode(text), all);
}

TEST(Base64Test, RefusesATextThatIsNotStandardBase64) {
    const std::string_view texts[] = {
        "Zg",        // no padding
        "Zg=",       // short padding
        "Zm9vY",     // not whole groups
        "Zm*v",      // outside the alphabet
        "Zm9v\n",    // line break
        " Zm9v",     // whitespace
        "Zm-_",      // the URL-safe alphabet
        "Zg=A",      // padding inside a group
        "Z===",      // three padding characters
        "====",      // padding only
        "Zg==Zm9v",  // padding before the end
        "Zh==",      // padding bits that are not zero
        "Zm9=",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Decode(text), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
