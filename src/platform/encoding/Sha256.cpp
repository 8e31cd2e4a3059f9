/*
 * Hashes the whole input in one pass through Nettle's init, update and digest steps; the hex form
 * is spelled from that same digest.
 */
#include "platform/encoding/Sha256.h"

#include <nettle/sha2.h>

namespace engine {

Sha256Digest sha256(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Sha256Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const std::uint8_t byte : sha256(bytes)) {
        // The high four bits go first, so byte 0x3A becomes "3", then "a".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

}  // namespace engine
