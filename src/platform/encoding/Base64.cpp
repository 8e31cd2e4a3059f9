#include "platform/encoding/Base64.h"

#include <nettle/base64.h>

namespace engine {

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    // Nettle's decoder is lenient where we are strict: it skips whitespace and accepts padding bits
    // that are not zero. A text is taken only when it is the very text its bytes encode to, which
    // refuses all of those and leaves every byte string exactly one text.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
    std::size_t length = bytes.size();
    if (!base64_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
        !base64_decode_final(&context)) {
        return std::nullopt;
    }
    bytes.resize(length);
    if (base64Encode(std::span<const std::uint8_t>(bytes)) != text) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
