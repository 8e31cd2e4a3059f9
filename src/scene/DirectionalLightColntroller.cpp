/*
 * Copies the target's y angle onto the light each frame, and does nothing while either reference
 * is empty.
 */
#include "scene/DirectionalLightColntroller.h"

const engine::FieldTable& DirectionalLightColntroller::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<DirectionalLightColntroller>()
            .add("look", &DirectionalLightColntroller::look)
            .add("directinalLight", &DirectionalLightColntroller::directinalLight);
    return table;
}

void DirectionalLightColntroller::update() {
    if (!look || !directinalLight) {
        return;
    }
    engine::Transform& light = directinalLight->transform();
    // Read afresh each frame so that x and z changes made elsewhere survive the write.
    const glm::vec3 own = light.eulerAngles();
    light.setEulerAngles({own.x, look->transform().eulerAngles().y, own.z});
}
