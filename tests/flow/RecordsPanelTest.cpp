#include "flow/RecordsPanel.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordsPanel, TheNewestTimeStandsRightAndTheSlowestAtFullHeight) {
    const struct {
        std::vector<float> times;
        std::vector<float> heights;  // of five slots, left to right; -1 for an empty slot
    } cases[] = {
        {{}, {-1, -1, -1, -1, -1}},
        {{8.0f}, {-1, -1, -1, -1, 100}},
        {{8.0f, 4.0f, 2.0f}, {-1, -1, 100, 50, 25}},
        {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {20, 40, 60, 80, 100}},
        // More times than slots: the oldest go, and the slowest of those shown sets the scale.
        {{50.0f, 1.0f, 2.0f, 3.0f, 4.0f, 8.0f}, {12.5f, 25, 37.5f, 50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times.size());
        EXPECT_EQ(RecordsPanel::barHeights(c.times, 5, 100.0f), c.heights);
    }
}

}  // namespace
