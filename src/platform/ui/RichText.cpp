/*
 * Turns a label's tagged text into runs of one colour each. The parser goes from one '<' to the
 * next, while a stack holds the colours of the tags open so far, so a closing tag returns to
 * whatever lies beneath it. Text is cut only where a colour tag is accepted; other brackets stay
 * in the pending stretch and are copied out with it.
 */
#include "platform/ui/RichText.h"

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) {
        return;
    }
    // A tag that repeats the current colour therefore leaves no seam between runs.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<Color> RichText::parseHexColor(std::string_view text) {
    // The length is tested first, so front() is not reached on an empty text and both digits of
    // each pair exist.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1 and only a fourth pair overwrites it: "#FF8000" gives 1, 128/255 and 0,
    // with alpha still 1.
    Color color(1.0f);
    for (std::size_t channel = 0; 1 + 2 * channel < text.size(); ++channel) {
        const int high = hexDigit(text[1 + 2 * channel]);
        const int low = hexDigit(text[2 + 2 * channel]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

std::vector<TextRun> RichText::parse(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{base};  // the colour of each open tag; the base never closes
    std::size_t plainFrom = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        std::size_t tagEnd = text.find('>', at);
        if (tagEnd == std::string_view::npos) {
            break;
        }
        // A '<' inside the would-be tag means this one was plain text, and the next may be a tag.
        if (const std::size_t inner = text.find('<', at + 1); inner < tagEnd) {
            at = inner;
            continue;
        }
        const std::string_view tag = text.substr(at, tagEnd + 1 - at);
        std::optional<Color> opened;
        if (tag.starts_with(kOpen)) {
            opened = parseHexColor(tag.substr(kOpen.size(), tag.size() - kOpen.size() - 1));
        }
        const bool closes = tag == kClose;
        if (!opened && !closes) {
            at = tagEnd + 1;
            continue;
        }
        // Written out before the stack changes, because the text ahead of a tag still has the old
        // colour.
        append(runs, text.substr(plainFrom, at - plainFrom), colors.back());
        if (opened) {
            colors.push_back(*opened);
        } else if (colors.size() > 1) {
            colors.pop_back();
        }
        plainFrom = at = tagEnd + 1;
    }
    append(runs, text.substr(plainFrom), colors.back());
    return runs;
}

}  // namespace engine
