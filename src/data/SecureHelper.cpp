/*
 * Hashes texts to hexadecimal digests and scrambles them by XOR over UTF-16 units, converting from
 * UTF-8 before and back after.
 */
#include "data/SecureHelper.h"

#include "platform/encoding/Utf.h"

std::string SecureHelper::Hash(std::string_view text) {
    return GetHexStringFromHash(engine::sha256(text));
}

std::optional<std::string> SecureHelper::EncryptDecrypt(std::string_view text, std::int32_t key) {
    std::optional<std::u16string> units = engine::utf8ToUtf16(text);
    if (!units) {
        return std::nullopt;
    }
    // Goes through unsigned, so a negative key is masked by its bit pattern: -1 gives 0xFFFF.
    const auto mask = static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu);
    for (char16_t& unit : *units) {
        unit = static_cast<char16_t>(unit ^ mask);
    }
    return engine::utf16ToUtf8(*units);
}

bool SecureHelper::KeepsEveryText(std::int32_t key) {
    // Bits 10 to 15 must be clear: 0x3FF passes, 0x400 does not.
    return (static_cast<std::uint32_t>(key) & 0xFC00u) == 0;
}

std::string SecureHelper::GetHexStringFromHash(const engine::Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}
