#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Light from far away, like the sun's, shining along its object's forward axis: turning the object
// tilts the light over the whole scene.
class Light : public Component {
    ENGINE_COMPONENT(Light)
  public:
    static const FieldTable& fields();

    // The way the light travels, in world space, of unit length.
    glm::vec3 direction() const;

    Color color{1.0f};
    float intensity = 1.0f;  // multiplies the colour
};

}  // namespace engine
