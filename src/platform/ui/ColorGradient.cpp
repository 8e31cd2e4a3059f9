/*
 * Builds a gradient preset from its entry in the shared JSON file. The entry is checked corner by
 * corner and then for extra keys, and an object is made only when all of it holds, so a caller
 * gets a complete gradient or null.
 */
#include "platform/ui/ColorGradient.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"
#include "platform/ui/RichText.h"

namespace engine {

namespace {

// The order must match the constructor's colour parameters, since load() passes the corners on by
// index.
constexpr const char* kCorners[] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};

}  // namespace

ColorGradient::ColorGradient(std::string name, Color topLeftColor, Color topRightColor, Color bottomLeftColor,
                             Color bottomRightColor)
    : topLeft(topLeftColor),
      topRight(topRightColor),
      bottomLeft(bottomLeftColor),
      bottomRight(bottomRightColor),
      name_(std::move(name)) {}

std::shared_ptr<ColorGradient> ColorGradient::load(Engine& engine, const std::string& name) {
    auto file = engine.resources().loadJson(kFile);
    if (!file) {
        return nullptr;
    }
    const std::string place = std::string(kFile) + ": preset '" + name + "'";
    if (!file->is_object() || !file->contains(name) || !(*file)[name].is_object()) {
        engine.log().error(place + " is not there");
        return nullptr;
    }
    const Json& preset = (*file)[name];
    Color corners[4];
    for (int i = 0; i < 4; ++i) {
        const char* corner = kCorners[i];
        // Stays empty when the corner is missing or is not text, so those cases share the error
        // below with a text that does not parse.
        std::optional<Color> color;
        if (preset.contains(corner) && preset[corner].is_string()) {
            color = RichText::parseHexColor(preset[corner].get<std::string>());
        }
        if (!color) {
            engine.log().error(place + ": '" + corner + "' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return nullptr;
        }
        corners[i] = *color;
    }
    // The loop has found all four corners by now, so any other size means extra keys: five entries
    // are one too many.
    if (preset.size() != 4) {
        engine.log().error(place + ": only topLeft, topRight, bottomLeft and bottomRight belong in a preset");
        return nullptr;
    }
    return std::make_shared<ColorGradient>(name, corners[0], corners[1], corners[2], corners[3]);
}

}  // namespace engine
