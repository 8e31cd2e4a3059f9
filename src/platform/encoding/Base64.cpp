#include "platform/encoding/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// EVP_EncodeBlock and EVP_DecodeBlock take an int length; big inputs go through in chunks that keep
// whole groups (3 bytes in, 4 characters out).
constexpr std::size_t kGroupsPerChunk = std::size_t{1} << 20;

// The 6-bit value of a base64 character, or -1 when the character is not in the alphabet.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// The number of padding characters of a well-formed text, or nullopt. EVP_DecodeBlock itself skips
// whitespace and accepts "=" in the middle of a group, so the text is checked here first.
std::optional<std::size_t> checkedPadding(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view data = text.substr(0, text.size() - padding);
    if (!std::all_of(data.begin(), data.end(), [](char c) { return sextet(c) >= 0; })) {
        return std::nullopt;
    }
    // The last data character carries 4 (one "=") or 2 (two "=") bits beyond the final byte.
    if (padding > 0) {
        const int unusedBits = sextet(data.back()) & (padding == 1 ? 0x03 : 0x0f);
        if (unusedBits != 0) {
            return std::nullopt;
        }
    }
    return padding;
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // One more for the terminating zero that EVP_EncodeBlock always writes.
    text.resize((bytes.size() + 2) / 3 * 4 + 1);
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kGroupsPerChunk * 3) {
        const std::size_t length = std::min(bytes.size() - at, kGroupsPerChunk * 3);
        auto* out = reinterpret_cast<unsigned char*>(text.data() + written);
        written +=
            static_cast<std::size_t>(EVP_EncodeBlock(out, bytes.data() + at, static_cast<int>(length)));
    }
    text.resize(written);
    return text;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    const std::optional<std::size_t> padding = checkedPadding(text);
    if (!padding) {
        return std::nullopt;
    }
    // EVP_DecodeBlock decodes each "=" as a zero bits and counts its byte; those bytes are dropped below.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size(); at += kGroupsPerChunk * 4) {
        const std::size_t length = std::min(text.size() - at, kGroupsPerChunk * 4);
        const auto* in = reinterpret_cast<const unsigned char*>(text.data() + at);
        const int decoded = EVP_DecodeBlock(bytes.data() + written, in, static_cast<int>(length));
        assert(decoded >= 0);  // the text was checked above
        if (decoded < 0) {
            return std::nullopt;
        }
        written += static_cast<std::size_t>(decoded);
    }
    bytes.resize(written - *padding);
    return bytes;
}

}  // namespace engine
