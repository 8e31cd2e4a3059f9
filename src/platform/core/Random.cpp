/*
 * Draws uniform numbers from one seeded generator, whose state moves on with the draws.
 */
#include "platform/core/Random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(generator_);
}

float Random::value() {
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    return draw(generator_);
}

}  // namespace engine
