#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ColorGradient.h"
#include "platform/ui/RichText.h"

namespace engine {

// Where the lines of a label sit in its box.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Authored as "topLeft", "top", ... "bottomRight".
template <>
struct FieldCodec<TextAlignment> {
    static void read(const Json& j, TextAlignment& v, LoadContext& c);
    static void write(const TextAlignment& v, Json& j, const SaveContext& c);
};

// What the UI label and the 3D label share: a rich text (colour tags, see RichText), its colour, size,
// alignment and colour gradient, and an optional localisation key.
class TextLabel : public Component {
  public:
    static const FieldTable& fields();

    // What the label shows: with a key, the current language's text for it; otherwise its own text.
    const std::string& text() const;
    // Shows `text` from now on. A label bound to a key lets go of the key: what the game writes is what
    // the player sees.
    void setText(std::string text);
    // Shows `before`, the current language's text for `textKey`, then `after`: a text the game writes
    // around a word of the language tables, such as a time after its lead-in, follows a change of
    // language as an authored key does.
    void setKeyedText(std::string before, std::string textKey, std::string after);

    // The shown text in coloured runs, for drawing.
    std::vector<TextRun> runs() const { return RichText::parse(text(), color); }
    // The gradient to draw with: the preset while it is switched on, else null.
    const ColorGradient* gradient() const { return enableGradient ? gradientPreset.get() : nullptr; }

    std::string key;
    Color color{1.0f};
    float fontSize = 36.0f;  // line height; reference units on a canvas, world units in the scene
    TextAlignment alignment = TextAlignment::Center;
    std::shared_ptr<ColorGradient> gradientPreset;
    bool enableGradient = false;

  private:
    std::string text_;
    // Written around the key's text by setKeyedText; empty for a label bound to a key as authored.
    std::string before_;
    std::string after_;
    mutable std::string shown_;  // the keyed text with its surroundings, as last read
};

}  // namespace engine
