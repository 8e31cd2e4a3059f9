#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// A stretch of text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The colour tags of label texts. `<color=#RRGGBB>` and `<color=#RRGGBBAA>` colour the text that
// follows; `</color>` goes back to the colour before the matching tag, so tags nest, and one with no
// tag open is dropped. Anything else between angle brackets (another tag, a colour we cannot read, a
// '<' never closed) is not ours and shows as written: authors see their typo on screen instead of
// losing the text.
class RichText {
  public:
    // The runs of `text` in order, each non-empty; neighbours of the same colour are joined. Text
    // outside any tag has `base`. A six-digit colour is opaque.
    static std::vector<TextRun> parse(std::string_view text, Color base);

    // "#RRGGBB" or "#RRGGBBAA", either case; nullopt for anything else.
    static std::optional<Color> parseHexColor(std::string_view text);
};

}  // namespace engine
