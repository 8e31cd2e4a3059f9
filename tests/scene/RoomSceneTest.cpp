#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "data/PreferenceKeys.h"
#include "platform/render/Camera.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "scene/AlmenuControl.h"
#include "scene/Camera_control.h"
#include "scene/CloudController.h"

using scene_testing::SceneFixture;

namespace {

// The room as shipped: its dressing loads without complaint and comes up as a fresh install expects.
TEST(RoomScene, TheShippedRoomCarriesItsDressingAndStartsInTheDayLook) {
    SceneFixture room;
    scene_testing::registerAll(room.engine());
    ASSERT_TRUE(room.engine().loadScene("Menu"));
    for (const auto& line : room.engine().log().take()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    room.step(2);

    auto* control = room.engine().find<Camera_control>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(&control->object(), room.engine().findByPath("MainCamera"));
    ASSERT_TRUE(control->almenuCanvas);
    EXPECT_FALSE(control->almenuCanvas->enabled());
    EXPECT_FALSE(control->knotmenucanvas->enabled());

    auto* clouds = room.engine().find<CloudController>();
    ASSERT_NE(clouds, nullptr);
    EXPECT_TRUE(clouds->_director->isPlaying());

    auto* appearance = room.engine().find<AlmenuControl>();
    ASSERT_NE(appearance, nullptr);
    EXPECT_TRUE(appearance->day);
    EXPECT_EQ(room.engine().prefs().getInt(PreferenceKeys::kSkymat), 0);
    EXPECT_EQ(room.engine().find<engine::Camera>()->backgroundColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    for (const auto& line : room.engine().log().take()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

}  // namespace
