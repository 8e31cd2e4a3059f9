#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "SceneFixture.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

using scene_testing::SceneFixture;

namespace {

struct Shape {
    glm::vec2 size;
    float ringAcross;  // the least part of the screen's width the ring spans
};

// The tablet, a wide monitor and a phone held sideways, then phones held upright.
const Shape kShapes[] = {
    {{1280, 960}, 0.5f}, {{1920, 1080}, 0.5f}, {{1950, 900}, 0.5f}, {{900, 1950}, 0.8f}, {{480, 900}, 0.8f},
};

// The play view of the shipped room on each screen shape, as the player sees it at the start.
class RoomFraming : public ::testing::TestWithParam<Shape> {
  protected:
    RoomFraming() {
        scene_testing::registerAll(room_.engine());
        room_.engine().input().setScreenSize(GetParam().size);
        EXPECT_TRUE(room_.engine().loadScene("Menu"));
        room_.step(3);
    }

    // Where a world point shows, in fractions of the screen from its top left corner.
    glm::vec2 onScreen(const glm::vec3& point) {
        const engine::Camera& camera = *room_.engine().find<engine::Camera>();
        const glm::vec2 size = GetParam().size;
        const glm::vec4 clip =
            camera.projectionMatrix(size.x / size.y) * camera.viewMatrix() * glm::vec4(point, 1.0f);
        return {(clip.x / clip.w + 1.0f) * 0.5f, (1.0f - clip.y / clip.w) * 0.5f};
    }

    // The direction of the view through the middle of the screen's top edge.
    glm::vec3 topRay() {
        const engine::Camera& camera = *room_.engine().find<engine::Camera>();
        const glm::vec2 size = GetParam().size;
        const glm::mat4 back = glm::inverse(camera.projectionMatrix(size.x / size.y) * camera.viewMatrix());
        const glm::vec4 nearPoint = back * glm::vec4(0.0f, 1.0f, -1.0f, 1.0f);
        const glm::vec4 farPoint = back * glm::vec4(0.0f, 1.0f, 1.0f, 1.0f);
        return glm::normalize(glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w);
    }

    engine::Object& object(const std::string& path) {
        engine::Object* found = room_.engine().findByPath(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    SceneFixture room_;
};

// The ring fills the width the screen's shape allows, with the toy in the middle third of the height.
TEST_P(RoomFraming, TheRingSpansTheScreenAndTheToyStandsInTheMiddleThird) {
    const glm::vec3 centre = object("RingTrack").transform().position();
    float left = 1.0f;
    float right = 0.0f;
    for (int step = 0; step < 72; ++step) {
        const float angle = glm::radians(5.0f * static_cast<float>(step));
        const glm::vec2 at = onScreen(centre + 50.0f * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
        left = std::min(left, at.x);
        right = std::max(right, at.x);
    }
    EXPECT_GE(left, 0.0f) << "the ring is cut by the screen's edge";
    EXPECT_LE(right, 1.0f) << "the ring is cut by the screen's edge";
    EXPECT_GE(right - left, GetParam().ringAcross);

    engine::Object* toy = room_.engine().findWithTag("newToy");
    ASSERT_NE(toy, nullptr);
    for (const glm::vec3& point : {toy->transform().position(), object("ToyFocus").transform().position()}) {
        const float y = onScreen(point).y;
        EXPECT_GT(y, 1.0f / 3.0f);
        EXPECT_LT(y, 2.0f / 3.0f);
    }
}

// Over the top of the screen stands the room's back wall, not a band of its ceiling.
TEST_P(RoomFraming, TheTopOfTheScreenShowsTheBackWallNotTheCeiling) {
    const engine::Object& wall = object("DayDecor/BackWall");
    const glm::vec3 eye = room_.engine().find<engine::Camera>()->transform().position();
    const glm::vec3 ray = topRay();
    ASSERT_GT(ray.z, 0.0f);
    const float heightAtWall = eye.y + ray.y * (wall.transform().position().z - eye.z) / ray.z;
    EXPECT_LT(heightAtWall, object("DayDecor/Ceiling").transform().position().y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoomFraming, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(int(shape.param.size.x)) + "x" +
                                    std::to_string(int(shape.param.size.y));
                         });

}  // namespace
