#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Lists and objects in a JSON text the game reads nest at most this deep. The deepest authored file
// has about 14 levels, a scene's objects at their own cap about 130, a preference or progress file 3;
// much deeper values could exhaust the stack of the recursive walks over parsed values (writing them
// out, copies, comparisons, error messages that quote them): a 100 000-deep member overflows it.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Where the text opens a list or object nested deeper than `cap`, or npos when it never does. Read
// byte by byte before anything is parsed, so that nothing too deep is ever built; a text that is not
// JSON at all may be counted loosely here, as the parser refuses it anyway.
std::size_t jsonTooDeepAt(std::string_view text, std::size_t cap = kMaxJsonDepth);

}  // namespace engine
