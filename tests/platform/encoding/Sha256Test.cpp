/*
 * Checks sha256Hex against known digests and sha256 for the order of its raw bytes. The message
 * lengths are chosen by how they fill 64-byte blocks, from empty input to a million bytes. The
 * last test covers zero and non-ASCII bytes.
 */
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

// A million bytes fill exactly 15625 blocks of 64, so the padding gets a block of its own.
TEST(Sha256Test, TheMillionAVector) {
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The padding takes one block or two, whether the message leaves room for its length in its last
// block or not: lengths either side of 56 and 64 bytes, and of two blocks.
TEST(Sha256Test, PadsMessagesEndingNearABlockBoundary) {
    struct Case {
        std::size_t length;
        std::string_view digest;
    };
    // After the message come one marker byte and an 8-byte length: 55 + 1 + 8 = 64 just fits one
    // block, while 56 spills into a second. 119 and 120 are the same pair one block later.
    const Case cases[] = {
        {55, "576a1bf8d4478657e6dc4af9398544765c2a92cde28478b019235cfed315fc09"},
        {56, "9b20501dfd1d99161c257950f3444f3e49230c351c5c8e0943ef369f85f5205d"},
        {63, "30b345906b493f06f69444b6521113511c242f30e29840462950035043682f1e"},
        {64, "d8bc63b4fc1156e5e7d95a418b9bf54cd3174bedbc2db40f74895349b229b3c0"},
        {119, "7a6589821178918ca8d9edaba5abfc1e9b2669564f4469b66885379c1530b2c8"},
        {120, "655250427d56b1b0eeb8497d21428704273458a01772d6881b65c0abac0f8a98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string message(c.length, '\0');
        for (std::size_t i = 0; i < c.length; ++i) {
            // i = 37 gives 259, stored as 3; no value repeats within 256 bytes, so a misplaced
            // byte shows.
            message[i] = static_cast<char>((i * 7) & 0xff);
        }
        EXPECT_EQ(sha256Hex(message), c.digest);
    }
}

TEST(Sha256Test, HashesTheBytesGivenIncludingZeroAndUtf8) {
    const Sha256Digest digest = sha256("abc");
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
    // The explicit length matters, since a string_view made from the literal alone would end at
    // the zero.
    EXPECT_NE(sha256Hex(std::string_view("a\0b", 3)), sha256Hex("a"));
    const std::string hex = sha256Hex("őű");
    EXPECT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace engine
