#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/encoding/Sha256.h"

// The save file's protection: a digest of the plain save text, kept apart from the file so that an
// edited file is noticed, and a scrambling that keeps the file from being read at a glance.
class SecureHelper {
  public:
    // SHA-256 of the text's UTF-8 bytes, as 64 lower-case hexadecimal digits.
    static std::string Hash(std::string_view text);

    // Each UTF-16 unit of the text XOR the low 16 bits of the key, so the same call with the same key
    // gives the text back, and the result has as many UTF-16 units as the text. Texts are UTF-8 on
    // both sides. nullopt when the text is not UTF-8, or when the key turns a unit into a lone
    // surrogate, which UTF-8 cannot hold (a key below 0x400 never does).
    static std::optional<std::string> EncryptDecrypt(std::string_view text, std::int32_t key);
    // True when the key scrambles every UTF-8 text into UTF-8 text: its low 16 bits are below 0x400,
    // so a unit outside the surrogates stays outside them and a surrogate stays high or low. Any other
    // key maps some character (key XOR 0xD800) onto a lone surrogate.
    static bool KeepsEveryText(std::int32_t key);

  private:
    // Each byte as two lower-case hexadecimal digits, in the digest's order.
    static std::string GetHexStringFromHash(const engine::Sha256Digest& digest);
};
