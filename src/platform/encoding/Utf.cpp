/*
 * Converts text between UTF-8 and UTF-16 and makes raw bytes printable. The checked utf8 calls
 * throw on malformed input; the converters turn that into nullopt, dropping the partial result,
 * while escapedForLog carries on past the bad byte.
 */
#include "platform/encoding/Utf.h"

#include <utf8.h>

#include <cstdio>
#include <iterator>

namespace engine {

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
    std::u16string utf16;
    // UTF-8 never has fewer bytes than UTF-16 has units (four bytes make two units), so this one
    // reservation is enough.
    utf16.reserve(utf8.size());
    try {
        utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(utf16));
    } catch (const utf8::exception&) {
        return std::nullopt;
    }
    return utf16;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view utf16) {
    std::string utf8;
    utf8.reserve(utf16.size());
    try {
        utf8::utf16to8(utf16.begin(), utf16.end(), std::back_inserter(utf8));
    } catch (const utf8::exception&) {
        return std::nullopt;
    }
    return utf8;
}

bool isValidUtf8(std::string_view utf8) {
    return utf8::is_valid(utf8.begin(), utf8.end());
}

std::string escapedForLog(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    auto at = bytes.begin();
    while (at != bytes.end()) {
        const auto start = at;
        char32_t codePoint = 0;
        try {
            codePoint = utf8::next(at, bytes.end());
        } catch (const utf8::exception&) {
            // Step exactly one byte past the start, so the loop always advances and a valid
            // character right after a bad byte survives: C3 41 gives "\xc3A".
            at = start + 1;
            codePoint = 0;  // escaped below, one byte at a time
        }
        if (codePoint >= 0x20 && codePoint != 0x7f) {
            out.append(start, at);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof(escaped), "\\x%02x", static_cast<unsigned char>(*start));
        out += escaped;
    }
    return out;
}

}  // namespace engine
