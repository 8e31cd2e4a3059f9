// The rules the board plays by and the asset checker judges toys by.
#include <gtest/gtest.h>

#include "board/RingModel.h"

namespace {

// A flying piece has its ring scale at the start point, its model scale at the target, and follows
// the distance left in between; it never drops below its ring scale.
TEST(RingModel, TheFlightGrowsWithTheDistanceCovered) {
    struct Case {
        const char* name;
        float ringScale, modelScale, remaining, whole;
        float expected;
    };
    const Case cases[] = {
        {"at the start point", 1.0f, 1.5f, 40.0f, 40.0f, 1.0f},
        {"a quarter of the way", 1.0f, 1.5f, 30.0f, 40.0f, 1.125f},
        {"half way", 1.0f, 1.5f, 20.0f, 40.0f, 1.25f},
        {"at the target", 1.0f, 1.5f, 0.0f, 40.0f, 1.5f},
        {"farther off than the start", 1.0f, 1.5f, 60.0f, 40.0f, 1.0f},
        {"growing from a small ring copy", 0.5f, 2.0f, 10.0f, 40.0f, 1.625f},
        {"a piece meant to shrink keeps its ring scale", 2.0f, 1.0f, 20.0f, 40.0f, 2.0f},
        {"a start on its own target", 1.0f, 1.5f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RingModel::flightScale(c.ringScale, c.modelScale, c.remaining, c.whole), c.expected)
            << c.name;
    }
}

TEST(RingModel, SlotsRunFromTheStartAngleTowardSmallerAngles) {
    const RingModel ring{50.0f, 30.0f, 0.0f};
    struct Case {
        int slot;
        glm::vec3 point;
        float yaw;
    };
    const Case cases[] = {
        {1, {-25.0f, 0.0f, 43.30127f}, -60.0f},
        {3, {-50.0f, 0.0f, 0.0f}, -120.0f},
        {6, {0.0f, 0.0f, -50.0f}, -210.0f},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = ring.slotPoint(c.slot, 2.0f);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << "slot " << c.slot;
        EXPECT_FLOAT_EQ(p.y, 2.0f) << "slot " << c.slot;
        EXPECT_NEAR(p.z, c.point.z, 1e-3f) << "slot " << c.slot;
        EXPECT_FLOAT_EQ(ring.slotYaw(c.slot), c.yaw) << "slot " << c.slot;
    }
}

}  // namespace
