#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/Game.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using nlohmann::json;

namespace {

// The game previewing the duck on a copy of the assets that the test edits as an author would. The
// preview runs the same headless as in the window, whose frames are what a person sees of it.
class PreviewTest : public ::testing::Test {
  protected:
    PreviewTest() {
        std::filesystem::copy(TOYRING_ASSETS, assets(), std::filesystem::copy_options::recursive);
        CommandLine line;
        line.assetsDir = assets().string();
        line.dataDir = (dir_ / "data").string();
        line.toy = "duck";
        line.preview = true;
        game_ = Game::start(std::make_unique<engine::HeadlessBackend>(), line);
        console_ = std::make_unique<Console>(game_->engine(), nullptr);
        run("step 10");
    }

    std::filesystem::path assets() const { return dir_ / "assets"; }
    json run(const std::string& command) { return json::parse(console_->execute(command)); }
    void write(const std::string& file, const std::string& text) { std::ofstream(assets() / file) << text; }

    // The colour the body's copy on the ring is drawn in.
    json bodyColour() {
        return run(
            "get duck/RingCenter/RingBody Renderer drawnMaterial")["drawnMaterial"]["colors"]["_BaseColor"];
    }
    std::string message() { return run("get ToyPreview ToyPreview message")["message"]; }
    bool messageShown() { return run("get PreviewMessage Object active")["active"]; }

    testing_support::TempDir dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Console> console_;
};

TEST_F(PreviewTest, AChangedMaterialShowsWithinASecondAndABrokenOneKeepsTheToy) {
    ASSERT_EQ(bodyColour(), json::parse("[1.0, 0.8235294222831726, 0.12156862765550613, 1.0]"));
    EXPECT_FALSE(messageShown());

    write("materials/duck/body.json", R"({"colors": {"_BaseColor": "#00FF00FF"}})");
    run("step 60");  // one second at the headless frame time
    EXPECT_EQ(bodyColour(), json::parse("[0.0, 1.0, 0.0, 1.0]"));
    EXPECT_EQ(run("find newToy")["path"], "duck");
    EXPECT_EQ(message(), "");

    // Half written: refused, the green toy stays, and the screen says why, naming the file.
    write("materials/duck/body.json", R"({"colors": {"_BaseColor": )");
    run("step 60");
    EXPECT_EQ(bodyColour(), json::parse("[0.0, 1.0, 0.0, 1.0]"));
    EXPECT_NE(message().find("materials/duck/body.json"), std::string::npos) << message();
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(run("get PreviewMessage/Panel/Text Label text")["text"], message());

    // Mended: the change loads and the message goes.
    write("materials/duck/body.json", R"({"colors": {"_BaseColor": "#0000FFFF"}})");
    run("step 60");
    EXPECT_EQ(bodyColour(), json::parse("[0.0, 0.0, 1.0, 1.0]"));
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(messageShown());
}

// A change of the model itself that refuses it (a misspelt field) keeps the toy as well.
TEST_F(PreviewTest, AModelThatNoLongerLoadsKeepsTheToyInPlay) {
    std::ifstream in(assets() / "Jatekok/duck.json");
    json model = json::parse(in);
    model["objects"][0]["components"][0]["bronzeTiem"] = 10;
    write("Jatekok/duck.json", model.dump());
    run("step 30");
    EXPECT_NE(message().find("unknown field 'bronzeTiem'"), std::string::npos) << message();
    EXPECT_EQ(run("find newToy")["path"], "duck");
    EXPECT_EQ(run("get duck ContainerController bronzeTime")["bronzeTime"], 13);
}

// Dragging with the right button swings the view round the toy's focus at the same distance, and the
// wheel brings it nearer; the orbit's own camera leads the view from then on.
TEST_F(PreviewTest, TheRightButtonOrbitsRoundTheToyAndTheWheelZooms) {
    const auto point = [&](const std::string& path) {
        const json p = run("get " + path + " Object position")["position"];
        return glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    };
    const glm::vec3 focus = point("duck/SecondFocus");
    const std::string camera = run("locate Camera")["path"];
    const glm::vec3 before = point(camera) - focus;
    engine::Input& input = game_->engine().input();
    input.setMouseExtras(0.0f, {100.0f, 0.0f});  // 30 degrees round
    run("step 1");
    input.setMouseExtras(0.0f, {0.0f, 0.0f});
    run("step 1");
    const glm::vec3 swung = point("PreviewOrbitCamera") - focus;
    EXPECT_NEAR(glm::length(swung), glm::length(before), 1e-3f);
    const float turned = glm::degrees(std::atan2(swung.x, swung.z) - std::atan2(before.x, before.z));
    EXPECT_NEAR(std::remainder(turned, 360.0f), 30.0f, 1e-2f);
    input.setMouseExtras(2.0f, {0.0f, 0.0f});
    run("step 1");
    input.setMouseExtras(0.0f, {0.0f, 0.0f});
    EXPECT_NEAR(glm::length(point("PreviewOrbitCamera") - focus), glm::length(before) * 0.81f, 1e-2f);
    run("step 90");  // past the camera's blend
    EXPECT_NEAR(glm::distance(point(camera), point("PreviewOrbitCamera")), 0.0f, 1e-3f);
}

}  // namespace
