#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

// The one reading of numbers typed by people (console words, operation arguments, command-line
// options): the whole text in plain decimal, no spaces, no '+', nothing after the digits. A value
// outside the range of T is refused rather than wrapped, so "4294967299" never becomes 3.
template <class T>
std::optional<T> parseWholeNumber(std::string_view text) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A decimal number such as "-2.5" or "1e3"; "inf", "nan" and values beyond a float are refused:
// nothing authored or typed means them, and they would spread through every sum they enter.
inline std::optional<float> parseNumber(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
