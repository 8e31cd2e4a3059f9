#include "platform/encoding/Sha256.h"

#include <openssl/sha.h>

namespace engine {

Sha256Digest sha256(std::string_view bytes) {
    Sha256Digest digest{};
    // The plain SHA-256 call rather than the general digest interface: the same digest, with no
    // context to allocate, and the browser build is spared that interface's machinery (over a
    // megabyte of its download).
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const Sha256Digest digest = sha256(bytes);
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace engine
