/*
 * Loads the game's "Menu" scene in a real engine and checks what comes up. Each test builds its
 * own SceneFixture, registers the components, loads the scene, then steps frames so the objects
 * settle before it looks at them. State is read straight from components found by type or by path,
 * and changes are made by calling their methods directly rather than through simulated input. No
 * state passes between tests through the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "data/PreferenceKeys.h"
#include "flow/GameController.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scene/AlmenuControl.h"
#include "scene/Camera_control.h"
#include "scene/CloudController.h"
#include "scene/Scene_Manger.h"
#include "scene/reflectionColor.h"

using scene_testing::SceneFixture;

namespace {

// The room as shipped: its dressing loads without complaint and comes up as a fresh install expects.
TEST(RoomScene, TheShippedRoomCarriesItsDressingAndStartsInTheDayLook) {
    SceneFixture room;
    scene_testing::registerAll(room.engine());
    ASSERT_TRUE(room.engine().loadScene("Menu"));
    // Taking the lines also empties the log, so the loop at the end of the test sees only what the
    // two frames and the lookups added.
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

namespace {

// An inactive object ends the walk for its whole subtree, so starting from a root, visit reaches
// only objects whose ancestors are all active too. Parents come before their children.
void visitActive(engine::Object& object, const std::function<void(engine::Object&)>& visit) {
    if (!object.activeSelf()) {
        return;
    }
    visit(object);
    for (const auto& child : object.children()) {
        visitActive(*child, visit);
    }
}

// Every light and interface colour the looks offer shows on something in the room that lasts: long
// after the welcome ring has gone, and wherever the player opens them from.
TEST(RoomScene, EveryLightAndInterfaceColourShowsOnSomethingThatLasts) {
    SceneFixture room;
    scene_testing::registerAll(room.engine());
    ASSERT_TRUE(room.engine().loadScene("Menu"));
    // 60 * 8 is 480 frames at the default 1/60 s, so eight seconds of game time.
    room.step(60 * 8);  // well past the welcome ring's six seconds

    auto drawnIn = [&](const engine::Color& color) {
        int renderers = 0;
        int images = 0;
        for (const auto& root : room.engine().roots()) {
            visitActive(*root, [&](engine::Object& o) {
                const auto* r = o.getComponent<engine::Renderer>();
                // The && chain gives a bool, so a match adds 1 and a missing renderer or material
                // adds 0 without being dereferenced. Colours are compared exactly, with no
                // tolerance.
                renderers += r && r->sharedMaterial() &&
                             r->sharedMaterial()->color(engine::Material::kBaseColor) == color;
                const auto* i = o.getComponent<engine::Image>();
                images += i && i->enabled() && i->material &&
                          i->material->color(engine::Material::kBaseColor) == color;
            });
        }
        return std::pair{renderers, images};
    };
    auto* light = room.engine().find<reflectionColor>();
    ASSERT_NE(light, nullptr);
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        light->PadloColor(n);
        // first is the renderer count: the light's colour must be on at least one material in the
        // active tree.
        EXPECT_GE(drawnIn(reflectionColor::preset(n)->color).first, 1);
    }
    auto* gui = room.engine().find<Scene_Manger>();
    ASSERT_NE(gui, nullptr);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        gui->gui_szin(n);
        // The preset carries no alpha, so 1.0 is supplied here; an image with the right tint but
        // another alpha would not count. second is the image count.
        EXPECT_GE(drawnIn(engine::Color(*Scene_Manger::guiPreset(n), 1.0f)).second, 4) << "the HUD's buttons";
    }
}

}  // namespace

namespace {

// The three-piece toys of the shipped catalogue: a toy added by the authoring guide counts too.
std::string threePieceToys() {
    // The expected total is read from the catalogue rather than written into the test. An
    // unreadable file makes parse throw, which fails the test; a missing key gives null, whose
    // size is 0. With 12 names the result is "12", and the row should read "0/12".
    std::ifstream in(std::string(TOYRING_ASSETS) + "/catalogue/FishingKnots.json");
    return std::to_string(nlohmann::json::parse(in)["ThreePrefab_name"].size());
}

// One finish in the shipped room: its category row counts the medal, and the toy's row shows it.
TEST(RoomScene, AFinishedToyCountsOnItsCategoryRowAndShowsItsMedal) {
    SceneFixture room;
    scene_testing::registerAll(room.engine());
    ASSERT_TRUE(room.engine().loadScene("Menu"));
    room.step(3);
    auto* menu = room.engine().find<KnotMenuControl>();
    ASSERT_NE(menu, nullptr);
    const std::string threePieces = "MenuCanvas/MenuPanel/ListView/KnotsContainer/3 pieces/Progress";
    EXPECT_EQ(room.engine().findByPath(threePieces)->getComponent<engine::Label>()->text(),
              "0/" + threePieceToys());

    // The finish is triggered directly, without playing the toy. The 30 frames give it half a
    // second to take effect before the menu is opened and the row read again.
    room.engine().find<GameController>()->Finish();
    room.step(30);
    menu->KnotMenuOpen();
    room.step();
    EXPECT_EQ(room.engine().findByPath(threePieces)->getComponent<engine::Label>()->text(),
              "1/" + threePieceToys());
    // The toy's own row is looked up only after this call, while the category row was read before
    // it.
    menu->Toys3Load();
    const auto* elephant = room.engine()
                               .findByPath("MenuCanvas/MenuPanel/ListView/KnotsContainer/elephant")
                               ->getComponent<DefaultButtonScript>();
    ASSERT_NE(elephant, nullptr);
    // Which medal was earned is left open: the sprite just has to differ from both the no-medal
    // star and the assembled mark.
    EXPECT_NE(elephant->csillagKep->sprite, elephant->csillagok[DefaultButtonScript::kNoMedal]);
    EXPECT_NE(elephant->csillagKep->sprite, elephant->assembledMark);
}

}  // namespace
