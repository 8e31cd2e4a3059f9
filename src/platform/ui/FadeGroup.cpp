/*
 * Keeps a group's alpha in range and multiplies the alphas found on the way up an object's
 * parents.
 */
#include "platform/ui/FadeGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"

namespace engine {

const FieldTable& FadeGroup::fields() {
    static const FieldTable table = FieldTable::of<FadeGroup>().property(
        "alpha", [](const FadeGroup& g) { return g.alpha_; }, [](FadeGroup& g, float a) { g.setAlpha(a); });
    return table;
}

void FadeGroup::setAlpha(float alpha) {
    // std::clamp would let a NaN through, and it would then spoil every product it enters.
    if (std::isnan(alpha)) {
        return;
    }
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float FadeGroup::ownFactor(const Object& object) {
    const FadeGroup* group = object.getComponent<FadeGroup>();
    return group && group->enabled() ? group->alpha_ : 1.0f;
}

float FadeGroup::alphaOf(const Object& object) {
    float alpha = 1.0f;
    // Starts at the object itself: a group at 0.5 inside another at 0.5 gives 0.25.
    for (const Object* o = &object; o; o = o->parent()) {
        alpha *= ownFactor(*o);
    }
    return alpha;
}

}  // namespace engine
