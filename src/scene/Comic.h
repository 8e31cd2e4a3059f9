#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

// A spinner: turns its object steadily about the world's forward axis.
class Comic : public engine::Component {
    ENGINE_COMPONENT(Comic)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    float speed = 0.0f;  // degrees per second; negative spins the other way

  private:
    // Degrees, growing without wrapping; replaces the object's own turn from the first frame on.
    glm::vec3 rotationEuler{0.0f};
};
