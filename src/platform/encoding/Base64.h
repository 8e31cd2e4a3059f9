#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /"), padded with "=", no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

// The bytes of a standard, padded base64 text, or nullopt when the text is not one: a length that is
// not a multiple of 4, a character outside the alphabet (whitespace and line breaks included), padding
// anywhere but at the end, or padding bits that are not zero (so every byte string has exactly one text).
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace engine
