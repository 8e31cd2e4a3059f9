#include "platform/encoding/Utf.h"

#include <utf8.h>

#include <iterator>

namespace engine {

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
    std::u16string utf16;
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

}  // namespace engine
