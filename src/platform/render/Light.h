#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Light from far away, like the sun's, shining along its object's forward axis: turning the object
// tilts the light over the whole scene. With detailed graphics it casts shadows over the sphere of
// `shadowRadius` around `shadowCentre` (in world space; 0 casts none): the part of the scene where
// the play is, so that the shadow map spends its texels there.
//
// At night (`night`, set by the room's looks) the sun gives way to a lamp straight over the shadow
// sphere, which lights a pool on the floor and the toy in it, and the room takes the mood of the
// night's colour (the camera's background) in its sky and ambient light.
class Light : public Component {
    ENGINE_COMPONENT(Light)
  public:
    static const FieldTable& fields();

    // The way the light travels, in world space, of unit length.
    glm::vec3 direction() const;

    Color color{1.0f};
    float intensity = 1.0f;  // multiplies the colour
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0.0f;
    bool night = false;
};

}  // namespace engine
