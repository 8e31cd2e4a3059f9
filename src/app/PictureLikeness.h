#pragma once

#include <array>

namespace engine {
struct Picture;
}

// How alike two toy pictures look at the size of a list row: each picture is reduced to a coarse grid
// of average colours, and two pictures differ by the mean distance of their cells, in 8-bit levels per
// colour channel, over the cells where either shows its toy rather than the background (the colour of
// its top left corner). The toys of a category share the room's background, so only the toys count:
// two toys of the shipped catalogue differ by about 50 or more; the tractor with its bonnet painted red
// differs from itself by 12, with grey hubs instead of yellow ones by 5.
class PictureLikeness {
  public:
    static constexpr int kGrid = 16;
    // Below this, two toys of one category are too easily taken for each other in their list.
    static constexpr float kLeastDifference = 10.0f;
    // A cell shows the toy when its colour is this far from the background, summed over the channels.
    static constexpr float kToyCell = 24.0f;

    using Thumbnail = std::array<float, kGrid * kGrid * 3>;

    // The picture's average colour per cell; a picture smaller than the grid gives one of its pixels
    // to each cell.
    static Thumbnail of(const engine::Picture& picture);
    // The mean of |a - b| over the channels of the cells that show either toy; 0 when neither does.
    static float difference(const Thumbnail& a, const Thumbnail& b);
};
