#include "platform/encoding/Base64.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

// The number of padding characters of a well-formed text, or nullopt. The decoder below relies on
// this check: it reads every character as a sextet.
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
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t{bytes[at]} << 16;
        if (count > 1) {
            group |= std::uint32_t{bytes[at + 1]} << 8;
        }
        if (count > 2) {
            group |= bytes[at + 2];
        }
        // Three bytes make four characters; a short last group is padded to four with "=".
        for (std::size_t i = 0; i < 4; ++i) {
            text.push_back(i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3f] : '=');
        }
    }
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
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t characters = text.size() - *padding;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < characters; ++i) {
        bits = (bits << 6) | static_cast<std::uint32_t>(sextet(text[i]));
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return bytes;
}

}  // namespace engine
