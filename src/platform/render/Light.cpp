/*
 * Lists the light's authored fields and takes its direction from the object's transform, so the
 * light is aimed by turning the object.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"

namespace engine {

const FieldTable& Light::fields() {
    // Built on the first call and shared by all lights.
    static const FieldTable table = FieldTable::of<Light>()
                                        .add("color", &Light::color)
                                        .add("intensity", &Light::intensity)
                                        .add("shadowCentre", &Light::shadowCentre)
                                        .add("shadowRadius", &Light::shadowRadius)
                                        .add("night", &Light::night);
    return table;
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

}  // namespace engine
