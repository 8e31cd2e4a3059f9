#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of the bytes as given; a text is hashed as its UTF-8 bytes.
Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits, two per byte, in the digest's byte order.
std::string sha256Hex(std::string_view bytes);

}  // namespace engine
