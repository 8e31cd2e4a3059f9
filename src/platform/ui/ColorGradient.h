#pragma once

#include <memory>
#include <string>

#include "platform/core/AssetField.h"
#include "platform/core/Math.h"

namespace engine {

class Engine;

// A colour-gradient preset for text: a colour at each corner of a label's text, blended across it and
// multiplied with the colours of the text. Presets are authored together, by name, in one file:
//   ui/gradients.json: {"gradFishing": {"topLeft": "#RRGGBB[AA]", "topRight": ..., "bottomLeft": ...,
//                                       "bottomRight": ...}, ...}
// so a field names a preset as "gradFishing", and a name that is not in the file is a load error.
class ColorGradient {
  public:
    static constexpr const char* kFile = "ui/gradients.json";

    ColorGradient(std::string name, Color topLeft, Color topRight, Color bottomLeft, Color bottomRight);

    // The preset of that name; null, logged, when the file or the preset is missing or malformed.
    static std::shared_ptr<ColorGradient> load(Engine& engine, const std::string& name);

    // The preset's name: what a field holds, as other assets hold their path.
    const std::string& assetPath() const { return name_; }

    Color topLeft;
    Color topRight;
    Color bottomLeft;
    Color bottomRight;

  private:
    std::string name_;
};

template <>
struct FieldCodec<std::shared_ptr<ColorGradient>> : AssetField<ColorGradient> {};

}  // namespace engine
