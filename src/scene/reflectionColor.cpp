/*
 * Looks up a numbered pair of colour and light angle and applies it to whichever of the material
 * and the light is set. The start step applies a colour alone, while PadloColor applies both parts
 * and ignores a number outside the table.
 */
#include "scene/reflectionColor.h"

#include <array>

#include "scene/Color255.h"

const engine::FieldTable& reflectionColor::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<reflectionColor>()
                                                .add("feny", &reflectionColor::feny)
                                                .add("gyuru", &reflectionColor::gyuru)
                                                .op("PadloColor", &reflectionColor::PadloColor);
    return table;
}

std::optional<reflectionColor::Preset> reflectionColor::preset(int number) {
    static const std::array<Preset, 6> kPresets = {{
        {color255(49, 123, 150), 23.0f},
        {color255(49, 114, 77), 180.0f},
        {color255(233, 124, 22), -3.0f},
        {color255(100, 100, 100), 193.0f},
        {color255(222, 206, 0), 2.5f},
        {color255(185, 185, 185), 172.0f},
    }};
    // Valid numbers are 0 to 5. The test comes before the cast, which would turn -1 into a huge
    // index.
    if (number < 0 || number >= static_cast<int>(kPresets.size())) {
        return std::nullopt;
    }
    return kPresets[static_cast<std::size_t>(number)];
}

// Only the colour: the light keeps its authored tilt until a preset is chosen.
void reflectionColor::start() {
    if (gyuru) {
        // Dereferenced untested, so kStartPreset must stay inside the table.
        gyuru->setColor(engine::Material::kBaseColor, preset(kStartPreset)->color);
    }
}

void reflectionColor::PadloColor(int number) {
    const auto chosen = preset(number);
    if (!chosen) {
        return;
    }
    if (gyuru) {
        gyuru->setColor(engine::Material::kBaseColor, chosen->color);
    }
    if (feny) {
        engine::Transform& light = feny->transform();
        // Y and Z are read back so that only the tilt changes.
        const glm::vec3 angles = light.eulerAngles();
        light.setEulerAngles({chosen->lightX, angles.y, angles.z});
    }
}
