#include "platform/encoding/Sha256.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The published test vectors of FIPS 180-2 (and the empty message).
TEST(Sha256Test, MatchesThePublishedVectors) {
    struct Case {
        std::string_view message;
        std::string_view digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(sha256Hex(c.message), c.digest);
    }
}

TEST(Sha256Test, TheMillionAVector) {
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, HashesTheBytesGivenIncludingZeroAndUtf8) {
    const Sha256Digest digest = sha256("abc");
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
    EXPECT_NE(sha256Hex(std::string_view("a\0b", 3)), sha256Hex("a"));
    const std::string hex = sha256Hex("őű");
    EXPECT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace engine
