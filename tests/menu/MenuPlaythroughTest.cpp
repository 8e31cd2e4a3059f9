#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "support/ShippedRoomTest.h"

using engine::Json;

namespace {

// The shipped room, played through the console only: open the menu, open the three-piece list,
// choose the elephant, back to the categories, close.
class MenuPlaythrough : public testing_support::ShippedRoomTest {
  protected:
    Json menu(const std::string& fields) { return run("get KnotMenu KnotMenuControl " + fields); }
    bool menuOpen() { return run("get GameController GameController knotmenuopen")["knotmenuopen"]; }
    std::vector<std::string> list() {
        std::vector<std::string> paths;
        const Json reply = menu("buttons");
        for (const Json& path : reply["buttons"]) {
            paths.push_back(path);
        }
        return paths;
    }
};

constexpr const char* kList = "MenuCanvas/MenuPanel/ListView/KnotsContainer/";

TEST_F(MenuPlaythrough, OpenAListChooseTheElephantGoBackAndClose) {
    run("press MenuOpenCanvas/KnotMenuOpenButton");
    run("step 30");
    EXPECT_TRUE(menuOpen());
    const std::vector<std::string> categories = list();
    ASSERT_EQ(categories.size(), 6u);
    EXPECT_EQ(categories.front(), std::string(kList) + "3 pieces");
    EXPECT_EQ(categories.back(), std::string(kList) + "ReviewsButton");

    run("press \"" + categories.front() + "\"");
    run("step 1");
    // The shipped three-piece toys, the elephant first and marked as the one in the room.
    const std::vector<std::string> toys = list();
    ASSERT_GE(toys.size(), 5u);
    EXPECT_EQ(toys.front(), std::string(kList) + "elephant");
    EXPECT_EQ(run("get " + std::string(kList) + "elephant Image color")["color"], Json({0, 1, 0, 1}));
    EXPECT_NE(run("get \"" + toys[1] + "\" Image color")["color"], Json({0, 1, 0, 1}));

    // The elephant is in the room already: choosing it goes back to it.
    run("press " + std::string(kList) + "elephant");
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(run("prefs")["prefs"]["Toys3_scrollmentes"], 1);
    run("step 5");
    EXPECT_EQ(run("get MenuCanvas Canvas enabled")["enabled"], false);

    run("press MenuOpenCanvas/KnotMenuOpenButton");
    run("step 30");
    run("press MenuCanvas/MenuPanel/BackButton");
    run("step 1");
    EXPECT_EQ(list().size(), 6u);
    run("press MenuCanvas/MenuPanel/BackButton");
    EXPECT_FALSE(menuOpen());
    run("step 30");
    EXPECT_EQ(run("get MenuCanvas Canvas enabled")["enabled"], false);
    EXPECT_EQ(run("find newToy")["path"], "elephant");
}

// Toy names come from the language tables, in the lists and on the name standing in the room, which
// follows the toy loaded and the language chosen.
TEST_F(MenuPlaythrough, ToyNamesFollowTheLanguageAndTheToyInTheRoom) {
    const std::string name = "KnotName";
    EXPECT_EQ(run("get " + name + " Label3D text")["text"], "Elephant");

    run("call KnotMenu KnotMenuControl languageSetup de");
    run("press MenuOpenCanvas/KnotMenuOpenButton");
    run("step 30");
    run("press \"" + list().front() + "\"");
    run("step 1");
    EXPECT_EQ(run("get " + std::string(kList) + "snowman/Name Label text")["text"], "Schneemann");
    EXPECT_EQ(run("get " + name + " Label3D text")["text"], "Elefant");

    run("press " + std::string(kList) + "snowman");
    run("step 3");
    EXPECT_EQ(run("find newToy")["path"], "snowman");
    EXPECT_EQ(run("get " + name + " Label3D text")["text"], "Schneemann");
    run("call KnotMenu KnotMenuControl languageSetup fr");
    EXPECT_EQ(run("get " + name + " Label3D text")["text"], "Bonhomme de neige");
    EXPECT_EQ(run("get " + std::string(kList) + "snowman/Name Label text")["text"], "Bonhomme de neige");
}

}  // namespace
