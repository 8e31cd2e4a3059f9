/*
 * One pass with a depth counter and an in-string flag, so brackets inside quoted text don't count.
 */
#include "platform/storage/JsonDepth.h"

namespace engine {

std::size_t jsonTooDeepAt(std::string_view text, std::size_t cap) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" doesn't end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With cap 2, "[[[" returns 2.
            if (++depth > cap) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Unsigned: a stray closer at zero would wrap.
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace engine
