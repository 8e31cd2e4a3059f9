#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "support/TestEngine.h"

using engine::Json;

namespace {

// The shipped room, driven through the console as a player's taps would.
class MenuCamera : public ::testing::Test {
  protected:
    MenuCamera() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 120");
    }

    Json run(const std::string& line) {
        const Json reply = Json::parse(console_.execute(line));
        EXPECT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
        return reply;
    }

    glm::vec3 position(const std::string& path) {
        const Json p = run("get " + path + " Object position")["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    glm::vec3 camera() { return position("MainCamera"); }
    std::string activeView() {
        return run("get MainCamera Camera activeVirtualCamera")["activeVirtualCamera"];
    }

    testing_support::TestEngine engine_;
    Console console_;
};

// The camera eases up to the menu's view of the room while the menu opens, and back to whatever view
// it left, whichever way the menu is closed.
TEST_F(MenuCamera, TheCameraMovesToTheMenuViewWhileTheMenuOpensAndBackWhenItCloses) {
    const struct {
        const char* view;     // the view before the menu opens
        const char* setUp;    // how the room gets there, or nothing
        const char* closing;  // how the menu is closed
    } cases[] = {
        {"Cameras/Focamera", nullptr, "press MenuCanvas/MenuPanel/BackButton"},
        {"Cameras/Focamera", nullptr, "press MenuCanvas/MenuPanel/BackToKnotButton"},
        {"Cameras/Focamera", nullptr, "key Escape"},
        {"Cameras/FreeLookForgo/FreeLookCamera", "call GameController GameController OnlyFreeLookCamera",
         "press MenuCanvas/MenuPanel/BackButton"},
    };
    const glm::vec3 menuView = position("Cameras/MenuView");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " closed by " + c.closing);
        if (c.setUp) {
            run(c.setUp);
            run("step 90");
        }
        ASSERT_EQ(activeView(), c.view);
        const glm::vec3 start = camera();
        ASSERT_EQ(start, position(c.view));
        ASSERT_GT(glm::distance(start, menuView), 50.0f);

        run("press MenuOpenCanvas/KnotMenuOpenButton");
        run("step 20");
        const glm::vec3 moving = camera();
        // On its way: left the view, not yet there.
        EXPECT_GT(glm::distance(moving, start), 1.0f);
        EXPECT_GT(glm::distance(moving, menuView), 1.0f);
        run("step 70");
        EXPECT_EQ(activeView(), "Cameras/MenuView");
        EXPECT_EQ(camera(), menuView);

        run(c.closing);
        run("step 20");
        EXPECT_GT(glm::distance(camera(), menuView), 1.0f);
        EXPECT_GT(glm::distance(camera(), start), 1.0f);
        run("step 70");
        EXPECT_EQ(activeView(), c.view);
        EXPECT_EQ(camera(), start);
        EXPECT_FALSE(run("get GameController GameController knotmenuopen")["knotmenuopen"].get<bool>());
    }
}

}  // namespace
