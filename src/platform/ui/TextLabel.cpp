/*
 * Reads and writes a label's fields and decides which string it shows. A non-empty key is looked
 * up on each call of text(), so a change of language shows without the label being told. setText
 * has to clear the key, since text() would otherwise go on preferring it.
 */
#include "platform/ui/TextLabel.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/i18n/Localization.h"

namespace engine {

namespace {

// Indexed by the enumerator's value, so the order must match TextAlignment: "center" is at 4, as
// Center is.
constexpr const char* kAlignments[] = {"topLeft", "top",        "topRight", "left",       "center",
                                       "right",   "bottomLeft", "bottom",   "bottomRight"};

}  // namespace

void FieldCodec<TextAlignment>::read(const Json& j, TextAlignment& v, LoadContext&) {
    const std::string name = json_access::text(j);
    for (std::size_t i = 0; i < std::size(kAlignments); ++i) {
        if (name == kAlignments[i]) {
            v = static_cast<TextAlignment>(i);
            return;
        }
    }
    throw FieldError("expected an alignment such as \"topLeft\", \"center\" or \"bottomRight\", not \"" +
                     name + "\"");
}

void FieldCodec<TextAlignment>::write(const TextAlignment& v, Json& j, const SaveContext&) {
    j = kAlignments[static_cast<std::size_t>(v)];
}

// The "text" setter writes text_ directly, since setText would clear a key that was read before
// it.
const FieldTable& TextLabel::fields() {
    static const FieldTable table =
        FieldTable::of<TextLabel>()
            // Authored text and key side by side: the key wins, the text is what the editor showed.
            .property(
                "text", [](const TextLabel& l) { return l.text(); },
                [](TextLabel& l, const std::string& t) { l.text_ = t; })
            .add("key", &TextLabel::key)
            .add("color", &TextLabel::color)
            .add("fontSize", &TextLabel::fontSize)
            .add("alignment", &TextLabel::alignment)
            .add("gradientPreset", &TextLabel::gradientPreset)
            .add("enableGradient", &TextLabel::enableGradient);
    return table;
}

const std::string& TextLabel::text() const {
    if (key.empty()) {
        return text_;
    }
    const std::string& word = engine().service<Localization>().text(key);
    if (before_.empty() && after_.empty()) {
        return word;
    }
    // Kept in a member because text() returns a reference; the next such call overwrites it.
    shown_ = before_ + word + after_;
    return shown_;
}

void TextLabel::setText(std::string text) {
    key.clear();
    before_.clear();
    after_.clear();
    text_ = std::move(text);
}

void TextLabel::setKeyedText(std::string before, std::string textKey, std::string after) {
    // text_ stays as it was, so an empty textKey shows the label's own text, without before and
    // after.
    key = std::move(textKey);
    before_ = std::move(before);
    after_ = std::move(after);
}

}  // namespace engine
