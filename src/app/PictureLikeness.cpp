/*
 * Shrinks pictures to a small grid of average colours and measures how far two such grids lie
 * apart. of() makes the grids and difference() compares them cell by cell, leaving out cells that
 * are background in both.
 */
#include "app/PictureLikeness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/encoding/Picture.h"

PictureLikeness::Thumbnail PictureLikeness::of(const engine::Picture& picture) {
    Thumbnail cells{};
    if (picture.width <= 0 || picture.height <= 0) {
        return cells;
    }
    for (int gy = 0; gy < kGrid; ++gy) {
        const int y0 = gy * picture.height / kGrid;
        // Cells meet without gaps: a height of 100 gives rows 0 to 5 first and 93 to 99 last. For
        // a height of 8, max() keeps one row per cell, so the count below is never zero.
        const int y1 = std::max(y0 + 1, (gy + 1) * picture.height / kGrid);
        for (int gx = 0; gx < kGrid; ++gx) {
            const int x0 = gx * picture.width / kGrid;
            const int x1 = std::max(x0 + 1, (gx + 1) * picture.width / kGrid);
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // Four bytes per pixel; the fourth is left out of the average.
                    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += static_cast<float>(picture.rgba[at + c]);
                    }
                }
            }
            const float count = static_cast<float>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c) {
                cells[(gy * kGrid + gx) * 3 + c] = sum[c] / count;
            }
        }
    }
    return cells;
}

namespace {

// How far cell i of the picture is from the picture's background, its top left cell.
float fromBackground(const PictureLikeness::Thumbnail& t, std::size_t i) {
    float d = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) {
        d += std::abs(t[i * 3 + c] - t[c]);
    }
    return d;
}

}  // namespace

float PictureLikeness::difference(const Thumbnail& a, const Thumbnail& b) {
    float total = 0.0f;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.size() / 3; ++i) {
        // One toy showing is enough to count the cell, so a toy's outline matters as well as its
        // colours.
        if (fromBackground(a, i) <= kToyCell && fromBackground(b, i) <= kToyCell) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            total += std::abs(a[i * 3 + c] - b[i * 3 + c]);
        }
        channels += 3;
    }
    // One counted cell that differs by 30 in red alone gives 30 / 3 = 10.
    return channels ? total / static_cast<float>(channels) : 0.0f;
}
