/*
 * Mixes two camera poses and guards the angle authored for one.
 */
#include "platform/render/CameraPose.h"

#include <string>

#include "platform/core/Fields.h"

namespace engine {

CameraPose CameraPose::blend(const CameraPose& from, const CameraPose& to, float t) {
    return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t),
            glm::mix(from.fieldOfView, to.fieldOfView, t)};
}

float CameraPose::checkedFieldOfView(float degrees) {
    // The range test is negated so that NaN, which fails both comparisons, is refused too, along
    // with exactly 0 and 180.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        throw FieldError("expected a field of view over 0 and under 180 degrees, not " +
                         std::to_string(degrees));
    }
    return degrees;
}

}  // namespace engine
