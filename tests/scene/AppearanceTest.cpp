/*
 * Checks the components that decide how the scene looks: floor and background colours with a day
 * and a night look, the ring's colour with the light's tilt, the interface colour, and a light
 * that follows a heading. The tests build small scenes by hand on a SceneFixture and fill in the
 * component's references. They then call its methods and read the results back from materials, the
 * camera, transforms and the preference store. Start-up work happens in the first step, so
 * whatever it is to read or find has to be in place before that step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "data/PreferenceKeys.h"
#include "platform/render/Camera.h"
#include "platform/storage/Preferences.h"
#include "scene/AlmenuControl.h"
#include "scene/DirectionalLightColntroller.h"
#include "scene/Scene_Manger.h"
#include "scene/reflectionColor.h"

using scene_testing::angleGap;
using scene_testing::SceneFixture;

namespace {

// Takes channels of 0 to 255, as the preset tables list them, and scales all four to 0 to 1, alpha
// included: an alpha of 150 becomes about 0.588.
engine::Color rgba(int r, int g, int b, int a = 255) {
    return engine::Color(r, g, b, a) / 255.0f;
}

// One step of an 8-bit channel is 1/255, about 0.004, so a tolerance of 1e-6 only absorbs float
// rounding and a channel that is off by one still fails. Alpha is compared too.
void expectColor(const engine::Color& actual, const engine::Color& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
    }
}

// No floor preset has this colour, so a floor that still shows it was not given a preset.
const engine::Color kFloorOwn = rgba(1, 2, 3);
// Differs from the black of the day look, so a black camera after the start proves that the start
// wrote it.
const engine::Color kSkyOwn = rgba(207, 232, 247);

// The appearance sub-menu with its panels, buttons, pictures, the floor material and a main camera.
// Nothing runs until `open`, so a test can seed the store first, as an earlier run would have left it;
// `build` sets the sub-menu up without starting it.
struct Appearance : SceneFixture {
    // The control gets no reference to the camera, here or in build, yet the tests expect it to
    // colour this one. The camera therefore has to exist before the first step.
    Appearance() {
        camera = &object("MainCamera").addComponent<engine::Camera>();
        camera->backgroundColor = kSkyOwn;
        floor = std::make_shared<engine::Material>("floor");
        floor->setColor(engine::Material::kBaseColor, kFloorOwn);
    }
    // One step is enough to run the control's start. Preferences seeded after this call come too
    // late for it.
    void open() {
        build();
        step();
    }
    // Fills every list to its full length: three panels, six buttons, two pictures. A test that
    // needs an incomplete set-up takes entries away between build and the first step.
    void build() {
        engine::Object& menu = object("Almenu");
        for (int i = 0; i < 3; ++i) {
            panels.push_back(&object("Panel" + std::to_string(i)));
        }
        for (int i = 0; i < 6; ++i) {
            buttons.push_back(&object("Button" + std::to_string(i)));
        }
        board = &object("Palyaelemek");
        floorPanel = &object("FloorPanel");
        backgroundPanel = &object("HatterPanel");
        image = &object("Img").addComponent<engine::Image>();
        control = &menu.addComponent<AlmenuControl>();
        for (auto* p : panels)
            control->alpanelek.push_back(engine::refTo(p));
        for (auto* b : buttons)
            control->buttons.push_back(engine::refTo(b));
        // The order matters: entry 0 is the day picture and entry 1 the night picture, which is
        // how dayShown picks the one to expect.
        control->_sprite = {engine::Sprite::load(engine(), "textures/white.png"),
                            engine::Sprite::load(engine(), "textures/star.png")};
        control->img = engine::refTo(image);
        control->palyaelemek = engine::refTo(board);
        control->floorColorPanel = engine::refTo(floorPanel);
        control->HatterColorPanel = engine::refTo(backgroundPanel);
        // Control and fixture share one material, so the tests see through `floor` what the
        // control does to it.
        control->egbolt = floor;
    }
    int pref(std::string_view key) { return engine().prefs().getInt(key); }
    // Takes the board's active state as the answer and expects the two colour panels and the
    // picture to agree with it. A look that was switched only in part fails here, whichever value
    // is returned.
    bool dayShown() {
        const bool day = board->activeSelf();
        EXPECT_EQ(floorPanel->activeSelf(), day);
        EXPECT_EQ(backgroundPanel->activeSelf(), !day);
        EXPECT_EQ(image->sprite, control->_sprite[day ? 0 : 1]);
        return day;
    }

    // Set in the constructor, while the pointers and lists filled by build stay null or empty
    // until then. The raw pointers do not own what they point to.
    engine::Camera* camera;
    std::shared_ptr<engine::Material> floor;
    std::vector<engine::Object*> panels, buttons;
    engine::Object *board = nullptr, *floorPanel = nullptr, *backgroundPanel = nullptr;
    engine::Image* image = nullptr;
    AlmenuControl* control = nullptr;
};

TEST(AlmenuControl, AFreshInstallStartsInTheDayLookWithTheFloorsOwnColour) {
    Appearance a;
    a.open();
    EXPECT_TRUE(a.control->day);
    EXPECT_TRUE(a.dayShown());
    expectColor(a.floor->color(engine::Material::kBaseColor), kFloorOwn);
    // The camera began with kSkyOwn, so the day look replaces the camera's own colour even when
    // nothing is stored.
    expectColor(a.camera->backgroundColor, rgba(0, 0, 0));
    // A 0 read from the store might be a mere default, so the key itself is checked to show that
    // the start wrote the choice.
    EXPECT_TRUE(a.engine().prefs().hasKey(PreferenceKeys::kSkymat));
    EXPECT_EQ(a.pref(PreferenceKeys::kSkymat), 0);
    EXPECT_EQ(a.pref(PreferenceKeys::kPadloColor), 0);
}

TEST(AlmenuControl, StoredChoicesComeBackAtTheNextStart) {
    Appearance a;
    // All three values differ from what a fresh install ends up with, so none of the checks below
    // can pass by default.
    a.engine().prefs().setInt(PreferenceKeys::kPadloColor, 3);
    a.engine().prefs().setInt(PreferenceKeys::kSkymat, 1);
    a.engine().prefs().setInt(PreferenceKeys::kBackgroundcolor, 2);
    a.open();
    EXPECT_FALSE(a.control->day);
    EXPECT_FALSE(a.dayShown());
    expectColor(a.floor->color(engine::Material::kBaseColor), rgba(26, 77, 53));
    expectColor(a.camera->backgroundColor, rgba(26, 130, 55));
    EXPECT_EQ(a.pref(PreferenceKeys::kSkymat), 1);
}

TEST(AlmenuControl, FloorPresetsColourTheFloorAndEveryNumberIsStored) {
    const std::pair<int, engine::Color> presets[] = {
        {1, rgba(54, 0, 132)}, {2, rgba(106, 0, 2)},  {3, rgba(26, 77, 53)}, {4, rgba(99, 70, 26)},
        {5, rgba(132, 56, 0)}, {6, rgba(96, 22, 72)}, {7, rgba(46, 46, 46)}, {0, kFloorOwn},
        {8, kFloorOwn},        {-1, kFloorOwn},
    };
    // Each number gets a new scene. For 0, 8 and -1 the floor's own colour therefore means that it
    // was left as it started, not that it came back from another preset.
    for (const auto& [number, color] : presets) {
        SCOPED_TRACE(number);
        Appearance a;
        a.open();
        a.control->padloColor(number);
        expectColor(a.floor->color(engine::Material::kBaseColor), color);
        // The number is stored as given, even where no preset belongs to it, such as -1.
        EXPECT_EQ(a.pref(PreferenceKeys::kPadloColor), number);
    }
}

// Each number goes through night, day and night again. The day look turns the camera black without
// losing the chosen colour, and the second switch to night brings it back.
TEST(AlmenuControl, BackgroundPresetsColourTheMainCameraAndTheNightLookKeepsTheLastOne) {
    const std::pair<int, engine::Color> presets[] = {
        {0, rgba(65, 65, 65)},
        {1, rgba(0, 0, 0, 255)},
        {2, rgba(26, 130, 55)},
        {3, rgba(202, 94, 64)},
    };
    for (const auto& [number, color] : presets) {
        SCOPED_TRACE(number);
        Appearance a;
        a.open();
        // A fresh scene opens in the day look, so this first switch leads to the night look, where
        // the background colour is visible.
        a.control->dayandnight();
        a.control->BackgroundColor(number);
        expectColor(a.camera->backgroundColor, color);
        a.control->dayandnight();
        expectColor(a.camera->backgroundColor, rgba(0, 0, 0));
        // Preset 1 is black like the day look, so for it the camera cannot tell the two apart and
        // only this check can.
        EXPECT_TRUE(a.dayShown());
        EXPECT_EQ(a.pref(PreferenceKeys::kSkymat), 0);
        a.control->dayandnight();
        expectColor(a.camera->backgroundColor, color);
        EXPECT_FALSE(a.dayShown());
        EXPECT_EQ(a.pref(PreferenceKeys::kSkymat), 1);
        EXPECT_EQ(a.pref(PreferenceKeys::kBackgroundcolor), number);
    }
    // A number without a preset is remembered but leaves the colour as it is.
    Appearance a;
    a.open();
    a.control->dayandnight();
    a.control->BackgroundColor(3);
    // Preset 3 came just before, so its colour must survive while the stored number moves on to 4.
    a.control->BackgroundColor(4);
    expectColor(a.camera->backgroundColor, rgba(202, 94, 64));
    EXPECT_EQ(a.pref(PreferenceKeys::kBackgroundcolor), 4);
}

TEST(AlmenuControl, SubPanelOperationsShowOnePanelAndTheirButtons) {
    // 1 shown, 0 hidden, -1 left as it was; panels 0 to 2, then buttons 0 to 5.
    struct Case {
        const char* operation;
        int expected[9];
    };
    // Read the first row as: panel 0 shown, panels 1 and 2 hidden, buttons 0 and 3 shown, 1, 2 and
    // 5 hidden, and button 4 untouched. Only guiPanel changes button 4, by hiding it.
    const Case cases[] = {
        {"fopanel", {1, 0, 0, 1, 0, 0, 1, -1, 0}},
        {"sliderPanel", {0, 1, 0, 0, 0, 1, 0, -1, 1}},
        {"guiPanel", {0, 0, 1, 0, 1, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Starting from both states proves that a 1 or a 0 is really set and not just found that
        // way, and that a -1 keeps either state.
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.operation) + (before ? " from all shown" : " from all hidden"));
            Appearance a;
            a.open();
            std::vector<engine::Object*> all = a.panels;
            // Panels first, then buttons, to match the columns of `expected`: index 7 is button 4.
            all.insert(all.end(), a.buttons.begin(), a.buttons.end());
            for (auto* o : all)
                o->setActive(before);
            // Called by its registered name rather than directly, so the test also fails if the
            // operation is missing under that name.
            AlmenuControl::fields().operation(c.operation)->call(*a.control, "");
            for (std::size_t i = 0; i < all.size(); ++i) {
                const bool want = c.expected[i] == -1 ? before : c.expected[i] == 1;
                EXPECT_EQ(all[i]->activeSelf(), want) << all[i]->name();
            }
        }
    }
}

TEST(AlmenuControl, ShortListsAreASetUpErrorThatChangesNothing) {
    Appearance a;
    a.open();
    a.control->buttons.resize(5);
    // fopanel would show this panel. Hiding it first makes a partial run visible: it stays hidden
    // only if the list is checked before anything is switched.
    a.panels[0]->setActive(false);
    a.control->fopanel();
    EXPECT_FALSE(a.panels[0]->activeSelf());
    EXPECT_TRUE(a.loggedError("buttons needs 6"));

    a.control->_sprite.resize(1);
    a.control->dayandnight();
    EXPECT_TRUE(a.loggedError("_sprite needs 2"));
    // The board is still active, so the day look stands although the switch was asked for.
    EXPECT_TRUE(a.board->activeSelf());
}

// The lists are cut between build and the first step, because the start does the checking. A list
// that is too short and an entry that is empty are reported alike, by index and role, and one
// message names all the gaps of a list: four buttons leave 4 and 5 missing.
TEST(AlmenuControl, TheStartNamesEachEntryOfItsListsThatIsMissing) {
    struct Case {
        const char* what;
        void (*leaveOut)(AlmenuControl&);
        const char* error;
    };
    const Case cases[] = {
        {"a short button list", [](AlmenuControl& c) { c.buttons.resize(4); },
         "'buttons' has nothing in its entries 4 (hiddenWithGui), 5 (withSliderB)"},
        {"an empty sub-panel entry", [](AlmenuControl& c) { c.alpanelek[1] = {}; },
         "'alpanelek' has nothing in its entries 1 (slider)"},
        {"no night picture", [](AlmenuControl& c) { c._sprite.pop_back(); },
         "'_sprite' has nothing in its entries 1 (night)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Appearance a;
        a.build();
        c.leaveOut(*a.control);
        a.step();
        EXPECT_TRUE(a.loggedError(std::string("AlmenuControl on 'Almenu': ") + c.error));
    }
    // The counterpart: a complete set-up must log no error that mentions the control.
    Appearance complete;
    complete.open();
    EXPECT_FALSE(complete.loggedError("AlmenuControl"));
}

// The start takes over only the colour of preset 2. Its tilt of -3 degrees must not reach the
// light, which keeps the 50 degrees it was given; the rotation is compared exactly because nothing
// should write it.
TEST(reflectionColor, StartsWithPresetTwosColourAndLeavesTheLightAlone) {
    SceneFixture room;
    engine::Object& light = room.object("Sun");
    light.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    const glm::quat authored = light.transform().rotation();
    auto ring = std::make_shared<engine::Material>("gyuru");
    auto& presets = room.object("Presets").addComponent<reflectionColor>();
    presets.feny = engine::refTo(&light);
    presets.gyuru = ring;
    room.step();
    expectColor(ring->color(engine::Material::kBaseColor), rgba(233, 124, 22));
    EXPECT_EQ(light.transform().rotation(), authored);
}

TEST(reflectionColor, PresetsColourTheRingAndTiltTheLightKeepingItsHeading) {
    const std::tuple<int, engine::Color, float> table[] = {
        {0, rgba(49, 123, 150), 23.0f},   {1, rgba(49, 114, 77), 180.0f}, {2, rgba(233, 124, 22), -3.0f},
        {3, rgba(100, 100, 100), 193.0f}, {4, rgba(222, 206, 0), 2.5f},   {5, rgba(185, 185, 185), 172.0f},
    };
    // The light starts at (50, 30, 10) each time. A preset replaces only x, so preset 0 has to
    // give (23, 30, 10).
    for (const auto& [number, color, x] : table) {
        SCOPED_TRACE(number);
        SceneFixture room;
        engine::Object& light = room.object("Sun");
        light.transform().setEulerAngles({50.0f, 30.0f, 10.0f});
        auto& presets = room.object("Presets").addComponent<reflectionColor>();
        presets.feny = engine::refTo(&light);
        presets.gyuru = std::make_shared<engine::Material>("gyuru");
        room.step();
        presets.PadloColor(number);
        expectColor(presets.gyuru->color(engine::Material::kBaseColor), color);
        // Compared as the rotation the angles stand for: 180 and 193 have other Euler spellings.
        const glm::quat expected = engine::eulerToQuat({x, 30.0f, 10.0f});
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 1e-5 lets through about half
        // a degree.
        EXPECT_NEAR(std::fabs(glm::dot(light.transform().rotation(), expected)), 1.0f, 1e-5f);
    }
    SceneFixture room;
    engine::Object& light = room.object("Sun");
    auto& presets = room.object("Presets").addComponent<reflectionColor>();
    presets.feny = engine::refTo(&light);
    presets.gyuru = std::make_shared<engine::Material>("gyuru");
    room.step();
    // There is no preset 6: the ring keeps the colour from the start and the light its identity
    // rotation, written with w first.
    presets.PadloColor(6);
    expectColor(presets.gyuru->color(engine::Material::kBaseColor), rgba(233, 124, 22));
    EXPECT_EQ(light.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Scene_Manger, InterfacePresetsColourBothMaterialsAndAnyNumberIsRemembered) {
    const std::pair<int, glm::ivec3> presets[] = {
        {1, {68, 255, 68}},   {2, {0, 255, 255}},   {3, {255, 174, 0}}, {4, {255, 255, 0}},
        {5, {255, 255, 255}}, {6, {255, 100, 100}}, {7, {0, 255, 165}}, {8, {221, 204, 150}},
        {9, {143, 139, 34}},  {10, {0, 184, 255}},
    };
    for (const auto& [number, rgb] : presets) {
        SCOPED_TRACE(number);
        SceneFixture room;
        auto& gui = room.object("Gui").addComponent<Scene_Manger>();
        gui.guiColor = std::make_shared<engine::Material>("gui");
        gui.guiColor_slider = std::make_shared<engine::Material>("slider");
        // Called without a step, so the presets must work before the component has started.
        gui.gui_szin(number);
        expectColor(gui.guiColor->color(engine::Material::kBaseColor), rgba(rgb.x, rgb.y, rgb.z, 255));
        // The slider gets the same colour with an alpha of 150, the other material stays opaque.
        expectColor(gui.guiColor_slider->color(engine::Material::kBaseColor), rgba(rgb.x, rgb.y, rgb.z, 150));
        EXPECT_EQ(gui.GUISzin, number);
    }
    // The numbers just outside 1 to 10. Both materials end up opaque white, so the slider does not
    // get its alpha of 150 either, yet the number is still kept.
    for (const int number : {0, 11}) {
        SceneFixture room;
        auto& gui = room.object("Gui").addComponent<Scene_Manger>();
        gui.guiColor = std::make_shared<engine::Material>("gui");
        gui.guiColor_slider = std::make_shared<engine::Material>("slider");
        gui.gui_szin(number);
        expectColor(gui.guiColor->color(engine::Material::kBaseColor), rgba(255, 255, 255));
        expectColor(gui.guiColor_slider->color(engine::Material::kBaseColor), rgba(255, 255, 255));
        EXPECT_EQ(gui.GUISzin, number);
    }
}

// The stored number is read in both cases, but it colours the material only when the save value is
// 1; with 0 the material stays white. The slider material is never assigned here, so the start has
// to manage without it.
TEST(Scene_Manger, ReappliesTheStoredInterfaceColourOnlyWhenSaveIsOne) {
    for (const int save : {0, 1}) {
        SCOPED_TRACE(save);
        SceneFixture room;
        room.engine().prefs().setInt(PreferenceKeys::kGuiColor, 2);
        room.engine().prefs().setInt(PreferenceKeys::kSave, save);
        auto& gui = room.object("Gui").addComponent<Scene_Manger>();
        gui.guiColor = std::make_shared<engine::Material>("gui");
        room.step();
        EXPECT_EQ(gui.GUISzin, 2);
        expectColor(gui.guiColor->color(engine::Material::kBaseColor),
                    save == 1 ? rgba(0, 255, 255) : rgba(255, 255, 255));
    }
}

TEST(Scene_Manger, KeepsTheChosenInterfaceColourForTheNextStart) {
    SceneFixture room;
    auto& gui = room.object("Gui").addComponent<Scene_Manger>();
    gui.guiColor = std::make_shared<engine::Material>("gui");
    room.step();
    gui.gui_szin(3);
    EXPECT_EQ(room.engine().prefs().getInt(PreferenceKeys::kGuiColor), 3);
    EXPECT_EQ(room.engine().prefs().getInt(PreferenceKeys::kSave), 1);
    // Wipes the colour from the shared material, so that only the start of the second component
    // can bring it back from the store. The first component has already started and must not do
    // so.
    gui.guiColor->setColor(engine::Material::kBaseColor, rgba(255, 255, 255));
    auto& again = room.object("Again").addComponent<Scene_Manger>();
    again.guiColor = gui.guiColor;
    room.step();
    EXPECT_EQ(again.GUISzin, 3);
    expectColor(gui.guiColor->color(engine::Material::kBaseColor), rgba(255, 174, 0));
}

// A path that climbs out, an absolute path and an unknown name must each return false and leave
// the current scene standing, which the surviving Gui object shows.
TEST(Scene_Manger, LoadsScenesByNameAndRefusesNamesOutsideTheScenesFolder) {
    SceneFixture room;
    auto& gui = room.object("Gui").addComponent<Scene_Manger>();
    for (const char* bad : {"../settings", "/etc/passwd", "NoSuchScene"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gui.csomo_betolt(bad));
        EXPECT_NE(room.engine().findByPath("Gui"), nullptr);
    }
    scene_testing::registerAll(room.engine());
    gui.menu();
    // The change of scene is complete after this step. Gui goes with the old scene, so `gui` must
    // not be used from here on.
    room.step();
    EXPECT_EQ(room.engine().findByPath("Gui"), nullptr);
    EXPECT_NE(room.engine().findByPath("MainCamera"), nullptr);
}

// Only the heading is taken over: y goes from 10 to the target's 90, while x and z keep 40 and 5.
// The angles are read back from a rotation, hence the tolerance.
TEST(DirectionalLightColntroller, TurnsTheLightWithTheTargetsHeadingKeepingItsTilt) {
    SceneFixture room;
    engine::Object& target = room.object("Target");
    engine::Object& light = room.object("Sun");
    light.transform().setEulerAngles({40.0f, 10.0f, 5.0f});
    auto& follow = room.object("Follow").addComponent<DirectionalLightColntroller>();
    follow.look = engine::refTo(&target);
    follow.directinalLight = engine::refTo(&light);
    target.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    room.step();
    const glm::vec3 e = light.transform().eulerAngles();
    EXPECT_NEAR(angleGap(e.x, 40.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angleGap(e.y, 90.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angleGap(e.z, 5.0f), 0.0f, 1e-3f);
}

}  // namespace
