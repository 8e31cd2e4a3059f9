#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random source, seedable from the command line so that a run can be repeated.
class Random {
  public:
    explicit Random(std::uint32_t seed = std::random_device{}()) : generator_(seed) {}

    void seed(std::uint32_t seed) { generator_.seed(seed); }

    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

    // A uniform float in [0, 1).
    float value();

  private:
    std::mt19937 generator_;
};

}  // namespace engine
