/*
 * Checks what a finished attempt leaves behind: the stored best time and grade, the texts on the
 * board and the timelines that play. Several tests write the attempt's time straight into the
 * controller and call TimeTable or osztalyzas, so the values are exact and no toy has to be
 * played; two others send real pieces and let the finish make those calls. An attempt begins with
 * ujkor, which takes limits and stored grade from the toy and leads the grade panel out.
 * Preferences that must survive the scene start need a later start, because a first start clears
 * the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "FlowRoom.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Label.h"

using flow_testing::FlowRoom;
using flow_testing::kDt;

namespace {

// Labels are compared with their colour markup included, so these lead-ins hold the tags as well
// as the English words.
const std::string kTimePrefix = "<color=#9EFFF4>Time: ";
const std::string kBestPrefix = "<color=#9EFFF4>Best Time: <color=#FFFA00>";

// The timeline list entry a player holds and plays, or nothing when it plays none.
std::optional<std::size_t> playing(const GameController& gc, const engine::TimelinePlayer& player) {
    // A player can still hold a timeline after it has stopped, so holding one is not enough to
    // count as playing.
    if (!player.isPlaying()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < gc.anim.size(); ++i) {
        // Entries are compared by identity and the first match wins; a playing timeline that is
        // not in the list also gives nothing.
        if (player.timeline() == gc.anim[i]) {
            return i;
        }
    }
    return std::nullopt;
}

TEST(BestTime, OnlyAFirstOrFasterFinishIsANewBestAndTheAttemptChoosesTheForm) {
    struct Case {
        const char* why;
        float stored;  // 0: never finished
        float attempt;
        float storedAfter;
        const char* now;   // bestTimeNowString, also after "Time: " on the board
        const char* best;  // after "Best Time: " on the board
        bool newBest;      // BestTimeText is rewritten with "Best Time: " + now
    };
    // Milliseconds are padded to two digits, not three: 300 ms reads "12.300 s", 5 ms reads "45.05
    // s" and 0 ms reads "30.00 s". From 60 s on the long form is used, so 83.25 becomes 1 m, 23 s
    // and 250 ms.
    const Case cases[] = {
        {"first finish", 0.0f, 12.3f, 12.3f, "12.300 s", "12.300 s", true},
        {"first finish over a minute", 0.0f, 83.25f, 83.25f, "1 m : 23 s : 250 ms", "1 m : 23 s : 250 ms",
         true},
        {"faster", 45.5f, 30.25f, 30.25f, "30.250 s", "30.250 s", true},
        {"faster, both over a minute", 90.0f, 75.5f, 75.5f, "1 m : 15 s : 500 ms", "1 m : 15 s : 500 ms",
         true},
        // The slow attempt picks the long form for the short best time too.
        {"slower", 45.5f, 70.0f, 45.5f, "1 m : 10 s : 00 ms", "0 m : 45 s : 500 ms", false},
        {"slower, still short", 20.0f, 45.005f, 20.0f, "45.05 s", "20.00 s", false},
        {"a tie", 30.0f, 30.0f, 30.0f, "30.00 s", "30.00 s", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FlowRoom room;
        // With no earlier finish the key stays absent, so the first finish meets a store without a
        // best time.
        if (c.stored != 0.0f) {
            room.engine().prefs().setFloat("tinybestTime", c.stored);
        }
        room.open("tiny", false);  // a first start would clear the store
        GameController& gc = room.controller();
        // Kept from before TimeTable, because a slower or tied attempt must leave the label just
        // as the start wrote it.
        const std::string labelAtStart = gc.BestTimeText->text();

        // No frame runs between this and TimeTable, so the clock cannot alter the value being
        // judged.
        gc._time = c.attempt;
        gc.TimeTable();

        EXPECT_FLOAT_EQ(room.engine().prefs().getFloat("tinybestTime"), c.storedAfter);
        EXPECT_EQ(gc.bestTimeNowString, c.now);
        EXPECT_EQ(gc.ActualTimeOnBoard->text(), kTimePrefix + c.now);
        EXPECT_EQ(gc.bestTimeOnBoard->text(), kBestPrefix + c.best);
        EXPECT_EQ(gc.BestTimeText->text(), c.newBest ? "Best Time: " + std::string(c.now) : labelAtStart);
        // The board's timeline, entry 2, plays after each of these attempts, whether or not the
        // time was a new best.
        EXPECT_EQ(playing(gc, *gc.boardTimeDirector), 2u);
    }
}

TEST(BestTime, TheBoardWritesTheStoredBestWithASmallT) {
    // No attempt has been made yet, so the stored time chooses its own form: 45.5 stays short,
    // while 75.25 splits into 1 m, 15 s and 250 ms.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00.00 s"}, {45.5f, "45.500 s"}, {75.25f, "1 m : 15 s : 250 ms"}};
    for (const auto& [stored, text] : cases) {
        SCOPED_TRACE(text);
        FlowRoom room;
        if (stored != 0.0f) {
            room.engine().prefs().setFloat("tinybestTime", stored);
        }
        room.open("tiny", false);
        GameController& gc = room.controller();
        EXPECT_EQ(gc.BestTimeText->text(), std::string("Best time: ") + text);
        EXPECT_EQ(gc.bestTimeOnBoard->text(), kBestPrefix + text);
        // These three are the toy's own limits for bronze, silver and gold.
        EXPECT_EQ(gc.egyCsillagText->text(), "10 s");
        EXPECT_EQ(gc.ketCsillagText->text(), "6 s");
        EXPECT_EQ(gc.haromCsillagText->text(), "4 s");
    }
}

// The times written at a finish, and the stored best the board starts with, keep their lead-in words
// bound to the language: a language chosen afterwards rewrites them, the times stay as they were.
TEST(BestTime, TheWrittenTimesFollowALanguageChosenAfterwards) {
    FlowRoom room;
    room.engine().prefs().setFloat("tinybestTime", 45.5f);
    room.open("tiny", false);
    GameController& gc = room.controller();
    auto& language = room.engine().service<engine::Localization>();
    EXPECT_EQ(gc.BestTimeText->text(), "Best time: 45.500 s");
    language.setLanguage("de");
    EXPECT_EQ(gc.BestTimeText->text(), "Bisher beste Zeit: 45.500 s");
    EXPECT_EQ(gc.bestTimeOnBoard->text(), "<color=#9EFFF4>Bestzeit: <color=#FFFA00>45.500 s");

    // Back to English before the finish, so that the next change to German tests the binding made
    // by TimeTable and not the one made at the start. The two are separate entries: "Best time"
    // turns into "Bisher beste Zeit", "Best Time" into "Bestzeit".
    language.setLanguage("en");
    gc._time = 30.25f;  // a new best
    gc.TimeTable();
    ASSERT_EQ(gc.BestTimeText->text(), "Best Time: 30.250 s");
    language.setLanguage("de");
    EXPECT_EQ(gc.ActualTimeOnBoard->text(), "<color=#9EFFF4>Zeit: 30.250 s");
    EXPECT_EQ(gc.bestTimeOnBoard->text(), "<color=#9EFFF4>Bestzeit: <color=#FFFA00>30.250 s");
    EXPECT_EQ(gc.BestTimeText->text(), "Bestzeit: 30.250 s");
    language.setLanguage("en");
    EXPECT_EQ(gc.ActualTimeOnBoard->text(), kTimePrefix + "30.250 s");
    EXPECT_EQ(gc.bestTimeOnBoard->text(), kBestPrefix + "30.250 s");

    // A plain text written later lets go of the language again.
    gc.BestTimeText->setText("written");
    language.setLanguage("de");
    EXPECT_EQ(gc.BestTimeText->text(), "written");
}

// The timeline follows the attempt while the store follows the best grade so far: with gold
// stored, 5.0 s plays the silver entry 5 and the store stays gold. With limits 10, 6 and 8, a time
// of 7.0 s misses silver but is within gold, which shows that gold is tested first.
TEST(Grading, LimitsAreInclusiveTestedBestFirstAndAStoredGradeIsNeverLowered) {
    struct Case {
        const char* why;
        float bronze, silver, gold;
        const char* stored;
        float attempt;
        const char* storedAfter;
        std::optional<std::size_t> timeline;
    };
    const Case cases[] = {
        {"too slow for any", 10, 6, 4, "", 12.3f, "", std::nullopt},
        {"just over bronze", 10, 6, 4, "", 10.001f, "", std::nullopt},
        {"bronze at its limit", 10, 6, 4, "", 10.0f, "bronze", 4},
        {"silver at its limit", 10, 6, 4, "", 6.0f, "silver", 5},
        {"gold at its limit", 10, 6, 4, "", 4.0f, "gold", 6},
        {"gold kept after a silver time", 10, 6, 4, "gold", 5.0f, "gold", 5},
        {"silver kept after a bronze time", 10, 6, 4, "silver", 8.0f, "silver", 4},
        {"bronze raised to silver", 10, 6, 4, "bronze", 6.0f, "silver", 5},
        {"silver raised to gold", 10, 6, 4, "silver", 3.0f, "gold", 6},
        {"a grade no slower attempt lowers", 10, 6, 4, "gold", 11.0f, "gold", std::nullopt},
        {"an unknown text counts as none", 10, 6, 4, "platinum", 9.0f, "bronze", 4},
        {"limits out of order: gold first", 10, 6, 8, "", 7.0f, "gold", 6},
        {"limits of 0 are never earned", 0, 0, 0, "", 0.01f, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        ContainerController& board = *room.board();
        // The limits are changed on the board, so ujkor has to run afterwards for the controller
        // to grade with them.
        board.bronzeTime = c.bronze;
        board.silverTime = c.silver;
        board.goldTime = c.gold;
        room.engine().prefs().setString("tinyosztalyzat", c.stored);
        gc.ujkor();  // takes the limits and the stored grade, as at the start of an attempt
        // Takes away the errors reported so far, so the check at the end sees only those from
        // grading.
        room.errors();

        gc._time = c.attempt;
        gc.osztalyzas();
        EXPECT_EQ(room.engine().prefs().getString("tinyosztalyzat"), c.storedAfter);
        EXPECT_EQ(playing(gc, *gc.osztalyzasDirektor), c.timeline);
        EXPECT_TRUE(room.errors().empty());
    }
}

TEST(Grading, AMistakeWithholdsTheGradeAndEachAttemptStartsWithoutOne) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    gc.mistake = 1;
    gc._time = 1.0f;  // a gold time
    gc.osztalyzas();
    EXPECT_EQ(room.engine().prefs().getString("tinyosztalyzat"), "");
    // A mistake plays an entry of its own, 3, whereas an attempt that is merely too slow plays
    // none.
    EXPECT_EQ(playing(gc, *gc.osztalyzasDirektor), 3u);

    gc.ujkor();
    EXPECT_EQ(gc.mistake, 0);
    // A fault costs time but counts no mistake: the gold time still earns gold.
    gc.Fault();
    // Written again after the fault, so the grade rests on exactly 1.0 s whatever the calls above
    // did to the clock.
    gc._time = 1.0f;
    gc.osztalyzas();
    EXPECT_EQ(room.engine().prefs().getString("tinyosztalyzat"), "gold");
}

TEST(Grading, AFinishStoresTheBestTimeAndTheGradeOfTheAttempt) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    room.sendRightPiece();
    room.sendRightPiece();
    room.pieceEntersBar(2);
    gc.Boxolas();
    // Four frames of 10 ms make up the 0.04 s between the gesture and the board receiving the
    // piece.
    room.step(4);  // the last piece is judged and the finish runs

    ASSERT_FALSE(gc.TimeStart);
    ASSERT_GT(gc._time, 0.0f);
    // The gold expected below holds only within this limit; three sends in a row take about 1 s
    // against the 4 s allowed.
    ASSERT_LE(gc._time, gc.goldTime);
    // Exact equality: the time is stored as measured, not as the rounded text shows it.
    EXPECT_EQ(room.engine().prefs().getFloat("tinybestTime"), gc._time);
    EXPECT_EQ(room.engine().prefs().getString("tinyosztalyzat"), "gold");
    EXPECT_EQ(gc.ActualTimeOnBoard->text(), kTimePrefix + gc.bestTimeNowString);
    EXPECT_EQ(playing(gc, *gc.boardTimeDirector), 2u);
    EXPECT_EQ(playing(gc, *gc.osztalyzasDirektor), 6u);
}

TEST(Grading, AOnePieceToyTakesAtLeastTheFrameOfItsSendAndKeepsItsBestTime) {
    // Its first send is also its last, so the clock starts and stops within one hand-over. Its limits
    // are 0, which no finished attempt may reach.
    FlowRoom room;
    room.open("single");
    GameController& gc = room.controller();
    // The second pass ties with the first, so the best time stays. It also shows that Restart set
    // the clock back, as the time would otherwise come to two frames.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NE(room.board(), nullptr);
        room.pieceEntersBar(0);
        gc.Boxolas();
        room.step(4);
        ASSERT_FALSE(gc.TimeStart);
        EXPECT_EQ(gc._time, kDt);
        EXPECT_EQ(room.engine().prefs().getFloat("singlebestTime"), kDt);
        EXPECT_EQ(room.engine().prefs().getString("singleosztalyzat"), "");
        EXPECT_EQ(playing(gc, *gc.osztalyzasDirektor), std::nullopt);
        // This is 10 ms after the point, not a tenth of a second, because of the two-digit
        // padding.
        EXPECT_EQ(gc.bestTimeOnBoard->text(), kBestPrefix + "00.10 s");
        gc.Restart();
        // Gives the fresh toy time to replace the old one and its board time to start before the
        // next pass uses it.
        room.step(2);
    }
}

TEST(GradingPanel, ALeadOutTakesAFrameForEachFiveUnitsAndFadesByTwiceTheFrameTime) {
    struct Case {
        float height;
        int frames;  // ceil(|1000 - height| / 5); 0: already parked, no lead-out
    };
    // From 402 the way is 598 units, 119.6 steps of five, so 120 frames with a shorter last step.
    // The panel may start on either side of 1000, and even half a unit costs a whole frame.
    const Case cases[] = {{402.0f, 120}, {1003.0f, 1}, {997.5f, 1}, {-250.0f, 250}, {1000.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        engine::Object& panel = *gc.osztalyzoPanel;
        // The x and z values differ from zero to show that the lead-out keeps x at 30 but ends
        // with z at 0.
        panel.transform().setLocalPosition({30.0f, c.height, 7.0f});
        gc.cvgroup->setAlpha(1.0f);

        gc.ujkor();
        ASSERT_EQ(gc.Csillagokkivezetes, c.frames > 0);
        if (c.frames == 0) {
            // A parked panel has no lead-out to follow, and the frame count below would be -1.
            continue;
        }
        // Stopping one frame short and then taking the last one pins the count exactly; for a
        // one-frame way no frame runs here.
        room.step(c.frames - 1);
        EXPECT_NE(panel.transform().localPosition().y, 1000.0f);
        room.step();
        EXPECT_EQ(panel.transform().localPosition(), glm::vec3(30.0f, 1000.0f, 0.0f));
        // The fade runs by time, the move by frames: whichever ends first, the other stops with it.
        const float faded = std::max(0.0f, 1.0f - 2.0f * kDt * static_cast<float>(c.frames));
        // One frame leaves 0.98, while 120 frames would take off 2.4 and are held at 0, a value
        // already reached after 50.
        EXPECT_NEAR(gc.cvgroup->alpha(), faded, 1e-4f);
        EXPECT_TRUE(gc.Csillagokkivezetes);
        // The flag outlasts the arrival but is gone within three more frames, and the alpha must
        // not drop any further meanwhile.
        room.step(3);
        EXPECT_FALSE(gc.Csillagokkivezetes);
        EXPECT_NEAR(gc.cvgroup->alpha(), faded, 1e-4f);
    }
}

}  // namespace
