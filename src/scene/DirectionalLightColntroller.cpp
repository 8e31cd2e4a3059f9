#include "scene/DirectionalLightColntroller.h"

void DirectionalLightColntroller::describe(engine::Fields& f) {
    f.add("look", look);
    f.add("directinalLight", directinalLight);
}

void DirectionalLightColntroller::update() {
    if (!look || !directinalLight) {
        return;
    }
    engine::Transform& light = directinalLight->transform();
    const glm::vec3 own = light.eulerAngles();
    light.setEulerAngles({own.x, look->transform().eulerAngles().y, own.z});
}
