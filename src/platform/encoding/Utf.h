#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 ⇄ UTF-16 conversion. Invalid input is reported, never repaired: each function gives nullopt
// rather than a text with U+FFFD in it.
//
// Why not replace: the save file is a text whose UTF-16 units were scrambled (each unit XOR a key) and
// then written as UTF-8, beside a digest of the plain text. A replaced unit would unscramble to a
// different character, so the digest would refuse the file on the next start, with nothing logged at
// the moment the damage was done. Reporting the failure lets the writer log it where it happens.
//
// A key below 0x400 (933 is 0x3A5) leaves bits 10 to 15 of every unit as they were. Those bits alone
// decide whether a unit is a lead surrogate (D800-DBFF), a trail surrogate (DC00-DFFF) or neither, so
// such a key maps a well-formed UTF-16 text to a well-formed one (pairs stay pairs) and the UTF-8 form
// of the scrambled text always exists. A key with any of those bits set can turn an ordinary character
// into a lone surrogate; utf16ToUtf8 then gives nullopt.

// nullopt when the bytes are not well-formed UTF-8: a malformed or truncated sequence, an overlong
// form, an encoded surrogate (D800-DFFF) or a code point above 10FFFF.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// nullopt when the units are not well-formed UTF-16: a lead surrogate not followed by a trail
// surrogate, or a trail surrogate not preceded by a lead one.
std::optional<std::string> utf16ToUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8 in the sense of utf8ToUtf16.
bool isValidUtf8(std::string_view utf8);

// Bytes from data made fit for a log line, which the console passes on inside JSON: control characters
// and every byte that is not part of a well-formed UTF-8 sequence become "\xNN"; the rest is kept. For
// people to read, never to be read back.
std::string escapedForLog(std::string_view bytes);

}  // namespace engine
