#pragma once

#include "platform/core/Component.h"

namespace engine {

// Fades a whole piece of UI at once: the backend multiplies the colour of everything under the group
// by its alpha, groups inside groups multiplying on. Nothing under a group faded out to 0 takes taps,
// since a player cannot aim at what is not there. A disabled group has no effect.
class FadeGroup : public Component {
    ENGINE_COMPONENT(FadeGroup)
  public:
    static const FieldTable& fields();

    float alpha() const { return alpha_; }
    // Kept within 0..1; a value that is not a number leaves the alpha as it was.
    void setAlpha(float alpha);

    // What this object's own group multiplies by: its alpha, or 1 without an enabled group.
    static float ownFactor(const Object& object);
    // The product of the groups from the object up to the scene root.
    static float alphaOf(const Object& object);

  private:
    float alpha_ = 1.0f;
};

}  // namespace engine
