/*
 * Follows the replacement of one toy by another, through the menu's LoadCsomo and the controller's
 * Restart. A successful load marks the old toy destroyed, records the new name in the menu, the
 * controller and the preferences, and clears loadpossible; in the next step the new board starts,
 * becomes the controller's container and sets loadpossible again. That is why the tests check some
 * things right after the call and others only after a step. A refused load must leave all of this
 * as it was and log one error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "MenuRoom.h"
#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using menu_testing::MenuRoom;

namespace {

// The two colours a list entry's hatter can have here: green for the toy in play, white for the
// one it replaced.
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

TEST(LoadCsomo, ASwitchStopsTheClockAndReplacesTheToyByTheChosenOne) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    GameController& gc = room.controller();
    // The toy list has to be built first, or there would be no giraffe and elephant entries whose
    // marking could be checked.
    menu.Toys3Load();
    engine::Object* elephant = room.object("elephant");
    // Pretends an attempt is 3.5 s in, so that both the stop of the clock and its return to zero
    // can be seen.
    gc.TimeStart = true;
    gc._time = 3.5f;

    menu.LoadCsomo("giraffe");
    EXPECT_TRUE(elephant->destroyed());
    EXPECT_EQ(menu.oldknot.get(), elephant);
    EXPECT_FALSE(gc.TimeStart);
    EXPECT_EQ(menu.oldname, "giraffe");
    EXPECT_EQ(gc.loadJatekName, "giraffe");
    EXPECT_EQ(room.engine().prefs().getString("toys"), "giraffe");
    // Stays false until the new board has started, which takes a step; until then other toys are
    // refused.
    EXPECT_FALSE(menu.loadpossible);
    // The marking moves at once; the menu stays on the list.
    EXPECT_EQ(room.listScript("giraffe").hatter->color, kGreen);
    EXPECT_EQ(room.listScript("elephant").hatter->color, kWhite);
    EXPECT_EQ(room.listNames().size(), 12u);

    room.step();
    EXPECT_EQ(room.toyCount(), 1);
    EXPECT_NE(room.object("giraffe"), nullptr);
    EXPECT_EQ(room.engine().findWithTag("newToy"), room.object("giraffe"));
    // The new board's start lets the menu load again; its clock waits for the first send.
    EXPECT_TRUE(menu.loadpossible);
    EXPECT_EQ(gc._container.get(), room.object("giraffe")->getComponent<ContainerController>());
    room.stepFor(0.5f);
    EXPECT_EQ(gc._time, 0.0f);

    // Shows that the choice was stored and not just held in memory: the next start brings the
    // giraffe back.
    room.restart();
    EXPECT_EQ(room.menu().oldname, "giraffe");
    EXPECT_NE(room.object("giraffe"), nullptr);
}

TEST(LoadCsomo, ASendUnderWayDoesNotReachTheNewToy) {
    MenuRoom room;
    room.open();
    GameController& gc = room.controller();
    ASSERT_TRUE(gc._container);
    // The fixture room leaves the controller's check bar unset; the board found the bar by kind.
    gc.ellsav = gc._container->ellsavc;
    ASSERT_TRUE(gc.ellsav);
    // Sets the two flags, on the bar and on the board, that make a send find a piece. It looks up
    // gc._container on each call, so after the switch it reaches the new board.
    auto pieceInBar = [&] {
        gc.ellsav->savbe = true;
        gc._container->ellenorzosavAktiv = true;
    };
    pieceInBar();
    gc.Boxolas();
    room.menu().LoadCsomo("giraffe");  // before the 0.04 s hand-over to the old board
    room.step();
    ASSERT_NE(room.object("giraffe"), nullptr);
    ContainerController* fresh = room.object("giraffe")->getComponent<ContainerController>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(gc._container.get(), fresh);
    // Offers the new board a piece as well. Without one, a late hand-over could arrive and go
    // unnoticed.
    pieceInBar();
    room.stepFor(0.5f);
    // Half a second is far beyond the 0.04 s hand-over, so a send that had survived the switch
    // would have moved the turn or set firstTouch by now.
    EXPECT_EQ(fresh->turn, 0);
    EXPECT_FALSE(fresh->firstTouch);
    EXPECT_TRUE(gc.boxagain);
    EXPECT_TRUE(gc.idcheck);
}

TEST(LoadCsomo, WhileALoadIsPendingOtherToysAreRefused) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.LoadCsomo("giraffe");
    // No step lies between the two calls, so the giraffe's load is still pending and the zebra
    // must be dropped, not queued. The same call succeeds after the step.
    menu.LoadCsomo("zebra");
    EXPECT_EQ(menu.oldname, "giraffe");
    EXPECT_EQ(room.engine().prefs().getString("toys"), "giraffe");
    room.step();
    EXPECT_EQ(room.toyCount(), 1);
    EXPECT_EQ(room.object("zebra"), nullptr);

    menu.LoadCsomo("zebra");
    room.step();
    EXPECT_EQ(room.toyCount(), 1);
    EXPECT_NE(room.object("zebra"), nullptr);
}

TEST(LoadCsomo, TheLoadedToyClosesTheMenuAtOnceEvenWhileALoadIsPending) {
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "load pending" : "no load pending");
        MenuRoom room;
        room.open();
        KnotMenuControl& menu = room.menu();
        menu.KnotMenuOpen();
        room.stepFor(0.5f);
        if (pending) {
            menu.LoadCsomo("giraffe");
            ASSERT_FALSE(menu.loadpossible);
        }
        // Taken after the pending load, so in that case it is the giraffe. The same address after
        // the step shows that the toy was not loaded a second time.
        const engine::Object* toy = room.object(menu.oldname);

        menu.LoadCsomo(menu.oldname);
        EXPECT_FALSE(room.controller().knotmenuopen);
        // The immediate closing timeline, not the animated kMenuClose; a single step is enough for
        // the canvas to go off.
        EXPECT_EQ(menu._director4->timeline(), menu.anim[KnotMenuControl::kMenuCloseNow]);
        room.step();
        EXPECT_FALSE(menu.myCanvas->enabled());
        EXPECT_EQ(room.object(menu.oldname), toy);
        EXPECT_EQ(room.toyCount(), 1);
    }
}

TEST(LoadCsomo, AToyWithoutAModelLeavesTheToyInPlay) {
    MenuRoom room;
    room.open();
    room.restart();  // a later start keeps "toys"
    KnotMenuControl& menu = room.menu();
    room.errors();
    menu.LoadCsomo("toy04");
    EXPECT_EQ(room.errors().size(), 1u);
    EXPECT_EQ(menu.oldname, "elephant");
    EXPECT_EQ(room.engine().prefs().getString("toys"), "elephant");
    EXPECT_TRUE(menu.loadpossible);
    room.step();
    EXPECT_NE(room.object("elephant"), nullptr);

    // A refused load must not block the next one.
    menu.LoadCsomo("zebra");
    room.step();
    EXPECT_NE(room.object("zebra"), nullptr);
}

// The fixture toy's text with one piece of it changed.
std::string spoiled(MenuRoom& room, const std::string& model, const std::string& from,
                    const std::string& to) {
    std::ifstream in(room.assets().path() / "Jatekok" / (model + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    // An expectation and not an assertion, because a function that returns a value cannot use the
    // fatal kind. A miss is reported and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    // Replaces the first occurrence only. An empty `from` is found at 0 and replaces nothing, so
    // with an empty `to` the function simply reads the file.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LoadCsomo, ARefusedToyOrSceneKeepsTheRoomTheToyInPlayAndTheStoredToy) {
    // The cases fail at different depths: text that does not parse, 1e999 beyond the largest
    // double of about 1.8e308, a wrong shape, a wrong type, a duplicate name and a reference to
    // nothing.
    const struct {
        const char* what;
        const char* from;  // empty: the whole file is `to`
        const char* to;
    } cases[] = {
        {"not JSON", "", "{\"objects\": ["},
        {"a number beyond any double", "", R"({"objects": [{"name": "giraffe", "localScale": 1e999}]})"},
        {"two top-level objects", "", R"({"objects": [{"name": "a"}, {"name": "b"}]})"},
        {"a field of the wrong type", R"("bronzeTime": 10)", R"("bronzeTime": "ten")"},
        {"two pieces of one name", R"("name": "R1")", R"("name": "R0")"},
        {"a dangling reference", R"("SecondFocus": "giraffe/Focus")", R"("SecondFocus": "giraffe/Nowhere")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRoom room;
        room.open();
        room.restart();  // a later start keeps "toys"
        KnotMenuControl& menu = room.menu();
        ASSERT_EQ(room.engine().prefs().getString("toys"), "elephant");
        engine::Object* elephant = room.object("elephant");
        ContainerController* board = room.controller()._container.get();
        ASSERT_NE(board, nullptr);
        const std::string text = std::string(c.from).empty() ? c.to : spoiled(room, "giraffe", c.from, c.to);
        // Overwritten only now, with the elephant in play, so the load below is the first to meet
        // the spoiled text.
        room.assets().write("Jatekok/giraffe.json", text);
        room.errors();

        menu.LoadCsomo("giraffe");
        const std::vector<std::string> errors = room.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Jatekok/giraffe.json"), std::string::npos) << errors[0];
        // Destruction shows its full effect only after a step, so the old toy is checked again
        // here and not just after the call.
        room.step();
        EXPECT_EQ(room.object("elephant"), elephant);
        EXPECT_FALSE(elephant->destroyed());
        EXPECT_EQ(room.toyCount(), 1);
        EXPECT_EQ(room.controller()._container.get(), board);
        EXPECT_EQ(menu.oldname, "elephant");
        EXPECT_EQ(room.controller().loadJatekName, "elephant");
        EXPECT_EQ(room.engine().prefs().getString("toys"), "elephant");
        EXPECT_TRUE(menu.loadpossible);

        // A refused room, switched to from inside a frame as the game does, keeps this one standing.
        room.assets().write("scenes/Broken.json", R"({"objects": [{"name": "Other", "components": [
            {"type": "KnotMenuControl", "noSuchField": 1}]}]})");
        // True means only that the switch was accepted. The scene is refused all the same, which
        // shows in the logged error and in the menu that is still there.
        room.engine().frame(1.0f / 60.0f, [&] { EXPECT_TRUE(room.engine().loadScene("Broken")); });
        EXPECT_EQ(room.object("Other"), nullptr);
        EXPECT_EQ(room.engine().find<KnotMenuControl>(), &menu);
        // One again and not two, because the earlier read emptied the list.
        ASSERT_EQ(room.errors().size(), 1u);

        // The room still plays: another toy loads over the one that stayed.
        menu.LoadCsomo("zebra");
        room.step();
        EXPECT_NE(room.object("zebra"), nullptr);
        EXPECT_EQ(room.toyCount(), 1);
    }
}

TEST(LoadCsomo, ARestartWhoseModelWasSpoiledMeanwhileKeepsTheToyAndItsAttempt) {
    MenuRoom room;
    room.open();
    GameController& gc = room.controller();
    engine::Object* elephant = room.object("elephant");
    ContainerController* board = gc._container.get();
    ASSERT_NE(board, nullptr);
    gc.TimeStart = true;
    gc._time = 2.5f;
    // Part of the attempt lives in the preferences, and a restart that fails must not clear it.
    room.engine().prefs().setString("elephantkirakva", "kirakva");
    // The elephant in play was built from the good text; only the restart reads the model again
    // and meets the wrong type.
    room.assets().write("Jatekok/elephant.json",
                        spoiled(room, "elephant", R"("bronzeTime": 10)", R"("bronzeTime": "ten")"));
    room.errors();

    gc.Restart();
    const std::vector<std::string> errors = room.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Jatekok/elephant.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bronzeTime"), std::string::npos) << errors[0];
    room.step();
    EXPECT_EQ(room.object("elephant"), elephant);
    EXPECT_FALSE(elephant->destroyed());
    EXPECT_EQ(gc._container.get(), board);
    EXPECT_TRUE(gc.TimeStart);
    EXPECT_EQ(room.engine().prefs().getString("elephantkirakva"), "kirakva");
    EXPECT_EQ(room.toyCount(), 1);
}

// Every material the toy's renderers draw with, as they stand right after the load.
std::vector<std::weak_ptr<engine::Material>> materialsOf(const engine::Object& toy) {
    // Weak pointers, so that watching the materials does not keep them alive and spoil the check
    // that they are freed.
    std::vector<std::weak_ptr<engine::Material>> out;
    // Walks the toy and its descendants with a stack instead of recursion. Objects without a
    // renderer or material add nothing, and a material shared by two renderers appears twice,
    // which does no harm.
    std::vector<const engine::Object*> todo{&toy};
    while (!todo.empty()) {
        const engine::Object* object = todo.back();
        todo.pop_back();
        if (const auto* renderer = object->getComponent<engine::Renderer>();
            renderer && renderer->sharedMaterial()) {
            out.push_back(renderer->sharedMaterial());
        }
        for (const auto& child : object->children()) {
            todo.push_back(child.get());
        }
    }
    return out;
}

TEST(LoadCsomo, WhatAToyUsedIsFreedOnceItGoesRoundAfterRound) {
    MenuRoom room;
    // The elephant comes last because the room opens with it. Each load then asks for a toy that
    // is not in play, also from one round to the next; the same toy twice running would only close
    // the menu.
    const char* const toys[] = {"giraffe", "zebra", "lion", "elephant"};
    // Each toy with a material of its own, so that what one toy used can be told from the next's.
    for (const char* toy : toys) {
        const std::string material = std::string("materials/menu_fixture/") + toy + ".json";
        room.assets().write(material, R"({"colors": {"_BaseColor": "#102030"}})");
        std::string model = spoiled(room, toy, "", "");
        // The search resumes where the last replacement began. This ends because the new path does
        // not contain the old one.
        for (std::size_t at = model.find("materials/menu_fixture/plain.json"); at != std::string::npos;
             at = model.find("materials/menu_fixture/plain.json", at)) {
            model.replace(at, std::strlen("materials/menu_fixture/plain.json"), material);
        }
        room.assets().write(std::string("Jatekok/") + toy + ".json", model);
    }
    room.open();
    std::vector<std::weak_ptr<engine::Material>> previous = materialsOf(*room.object("elephant"));
    // An empty list would let the expiry loop below pass without checking anything.
    ASSERT_FALSE(previous.empty());
    // The second round loads toys whose materials have already been freed once, so leftovers from
    // the first round would show up as well.
    for (int round = 0; round < 2; ++round) {
        for (const char* toy : toys) {
            SCOPED_TRACE(std::string(toy) + ", round " + std::to_string(round + 1));
            room.menu().LoadCsomo(toy);
            ASSERT_NE(room.object(toy), nullptr);
            // Collected before the step, while the toy before it may still be waiting to go; the
            // search by name picks out the new one.
            const std::vector<std::weak_ptr<engine::Material>> current = materialsOf(*room.object(toy));
            ASSERT_FALSE(current.empty());
            EXPECT_EQ(current.front().lock()->assetPath(),
                      std::string("materials/menu_fixture/") + toy + ".json");
            // Gives the old toy time to go and the new board time to start, which the next load
            // needs.
            room.stepFor(0.1f);
            ASSERT_TRUE(room.menu().loadpossible);
            // The toy that went took its materials with it: no cache keeps them.
            for (const auto& material : previous) {
                EXPECT_TRUE(material.expired());
            }
            previous = current;
        }
    }
}

TEST(LoadCsomo, ReturningToTheToyClosesTheDetailsAndTheMenu) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.KnotMenuOpen();
    room.stepFor(0.5f);
    // Switched on by hand, so that the return to the toy has something to hide.
    menu.detailsButton->setActive(true);

    room.press(*menu.backToknotBtn);
    EXPECT_FALSE(room.controller().knotmenuopen);
    EXPECT_FALSE(menu.detailsButton->activeSelf());
    // The menu's closing timeline brings the details control back with the puzzle.
    room.step(5);
    EXPECT_TRUE(menu.detailsButton->activeSelf());
    // The closed menu is parked 2200 units below its open position at the origin.
    EXPECT_EQ(room.object("MenuCanvas/MenuPanel")->transform().localPosition().y, -2200.0f);
}

}  // namespace
