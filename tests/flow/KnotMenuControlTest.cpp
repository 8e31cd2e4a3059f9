#include <gtest/gtest.h>

#include "FlowRoom.h"
#include "platform/storage/Preferences.h"

using flow_testing::FlowRoom;

namespace {

TEST(KnotMenuControl, TheSceneStartLoadsTheLastToyAndAllowsTheNextLoadOnceItsBoardStarted) {
    FlowRoom room;
    room.markLaterStart();  // a first start clears the store once the toy is loaded
    room.engine().prefs().setString("toys", "tiny");
    ASSERT_TRUE(room.engine().loadScene("Room"));
    room.step();  // the scene starts: the menu creates the toy
    KnotMenuControl& menu = *room.engine().find<KnotMenuControl>();
    EXPECT_EQ(menu.oldname, "tiny");
    EXPECT_EQ(room.engine().find<GameController>()->loadJatekName, "tiny");
    EXPECT_EQ(room.engine().prefs().getString("toys"), "tiny");
    EXPECT_FALSE(menu.loadpossible);
    EXPECT_EQ(room.toyCount(), 1);
    EXPECT_EQ(room.engine().findByPath("tiny")->tag(), "newToy");

    room.step();  // the toy's board starts and calls ujkor
    EXPECT_TRUE(menu.loadpossible);
}

TEST(KnotMenuControl, AToyAuthoredAssembledStillLetsTheMenuLoadTheNext) {
    // Such a toy starts no puzzle and no attempt; the menu, waiting for a board to start, must not
    // stay locked on it, neither at the scene start nor after a switch to it.
    FlowRoom room;
    room.open("shown");
    EXPECT_EQ(room.board(), nullptr);
    EXPECT_TRUE(room.menu().loadpossible);
    for (const char* next : {"tiny", "shown", "tiny"}) {
        SCOPED_TRACE(next);
        room.menu().LoadCsomo(next);
        room.step(2);
        EXPECT_EQ(room.toyCount(), 1);
        EXPECT_NE(room.engine().findByPath(next), nullptr);
        EXPECT_TRUE(room.menu().loadpossible);
    }
    ASSERT_NE(room.board(), nullptr);
    EXPECT_EQ(room.board()->MentesName, "tiny");
}

TEST(KnotMenuControl, ALoadOfAMissingOrEscapingNameCreatesNothing) {
    for (const char* name : {"nothing", "../scenes/Room", "a/b", ""}) {
        SCOPED_TRACE(name);
        FlowRoom room;
        room.open();
        room.errors();

        room.menu().SimpleLoadJatek(name);
        EXPECT_EQ(room.toyCount(), 1);
        EXPECT_FALSE(room.errors().empty());
    }
}

TEST(KnotMenuControl, AStoredToyThatCannotLoadFallsBackToTheDefaultToy) {
    // The test room ships no elephant, so the fallback is seen as the attempt to load it.
    FlowRoom room;
    room.markLaterStart();
    room.engine().prefs().setString("toys", "gone");
    ASSERT_TRUE(room.engine().loadScene("Room"));
    room.step();
    EXPECT_EQ(room.engine().prefs().getString("toys"), KnotMenuControl::kDefaultToy);
    EXPECT_EQ(room.engine().find<KnotMenuControl>()->oldname, KnotMenuControl::kDefaultToy);
}

}  // namespace
