#include "platform/render/Light.h"

#include "platform/core/Transform.h"

namespace engine {

void Light::describe(Fields& fields) {
    fields.add("color", color);
    fields.add("intensity", intensity);
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

}  // namespace engine
