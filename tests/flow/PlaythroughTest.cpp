#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using engine::Json;

namespace {

// The shipped room and elephant, played only through the console, as a content author or the
// end-to-end script would: turn the ring with drags, send with the controller's operation, read
// the state back with get and prefs.
class ElephantPlaythrough : public ::testing::Test {
  protected:
    ElephantPlaythrough() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 3");  // the room starts, the menu creates the toy, its board starts
    }

    Json run(const std::string& line) {
        const Json reply = Json::parse(console_.execute(line));
        EXPECT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
        return reply;
    }
    Json board(const std::string& fields) { return run("get elephant ContainerController " + fields); }
    Json controller(const std::string& fields) { return run("get GameController GameController " + fields); }
    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> clips;
        const Json reply = run("get EffectSound AudioSource played");
        for (const Json& play : reply["played"]) {
            clips.push_back(play["clip"]);
        }
        return clips;
    }

    // Turns the ring a slot at a time until the check bar holds a piece that `wanted` accepts (given
    // the piece's index and the turn). A full turn of the ring passes every piece through the bar.
    bool turnUntilInBar(const std::function<bool(int id, int turn)>& wanted) {
        for (int slots = 0; slots <= 12; ++slots) {
            const Json b = board("id turn ellenorzosavAktiv");
            if (b["ellenorzosavAktiv"].get<bool>() && wanted(b["id"], b["turn"])) {
                run("step 1");  // the controller takes the index over in its frame step
                return true;
            }
            run("drag 30 0 10");  // 10 frames × 1/60 s × 6 °/px × 30 px = one slot (30°)
            run("step 2");
        }
        return false;
    }

    void send() { run("call GameController GameController Boxolas"); }

    // Where an object stands on the ring, in degrees from +z toward +x around the ring's centre.
    double ringAngle(const std::string& path) {
        const Json at = run("get " + path + " Object position")["position"];
        const Json centre = run("get elephant/RingCenter Object position")["position"];
        return std::atan2(at[0].get<double>() - centre[0].get<double>(),
                          at[2].get<double>() - centre[2].get<double>()) *
               180.0 / std::numbers::pi;
    }

    // Turns the ring so that ring piece `piece` stops in the check bar, always in the same number of
    // frames: the drag's length, not its duration, follows the turn needed, so an attempt takes the
    // same game time however the ring was scattered. The turn per frame stays below a fifth of a slot,
    // so a piece never leaves the bar in the step its neighbour enters it.
    void turnIntoBar(int piece, float dt) {
        const std::string path = board("szetszortJatekdarabok")["szetszortJatekdarabok"][piece];
        double turn = std::remainder(ringAngle(path) - ringAngle("Ellenorzosav"), 360.0);
        const double speed = run("get elephant TouchControl horizontalSpeed")["horizontalSpeed"];
        // The ring centre turns by minus the accumulated drag: dragging right moves pieces back.
        const double dx = turn / (kTurnFrames * dt * speed);
        run("drag " + std::to_string(dx) + " 0 " + std::to_string(kTurnFrames));
        run("step 4");  // the bar reports the piece; the controller takes its index over
    }

    // One attempt at the elephant with every frame 1/64 s long, which float sums exactly. Between two
    // sends: `wait` frames, a turn of kTurnFrames + 2 frames, 4 frames. The clock counts from the first
    // send's hand-over to the last one's, both 3 frames after their send, so the attempt takes
    // 2 × (wait + kTurnFrames + 6) frames.
    void playAttempt(int wait, int framesAfterLastSend = 10) {
        run("dt 0.015625");
        turnIntoBar(0, kFrame);
        for (int piece = 0; piece < 3; ++piece) {
            if (piece > 0) {
                run("step " + std::to_string(wait));
                turnIntoBar(piece, kFrame);
            }
            const Json b = board("id turn ellenorzosavAktiv");
            ASSERT_TRUE(b["ellenorzosavAktiv"].get<bool>()) << "piece " << piece;
            ASSERT_EQ(b["id"], piece);
            send();
        }
        run("step " + std::to_string(framesAfterLastSend));
    }

    std::string labelText(const std::string& path) { return run("get " + path + " Label text")["text"]; }

    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr int kTurnFrames = 30;

    testing_support::TestEngine engine_{TOYRING_ASSETS, 7};
    Console console_;
};

TEST_F(ElephantPlaythrough, AWrongSendFaultsOnceAndThePieceGoesHome) {
    ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id != turn; }));
    const int piece = board("id")["id"];
    const std::size_t heardBefore = soundsPlayed().size();

    send();
    run("step 90");

    const std::vector<std::string> heard = soundsPlayed();
    ASSERT_EQ(heard.size(), heardBefore + 1);
    const std::set<std::string> faults = {"sounds/fault_a.wav", "sounds/fault_b.wav", "sounds/fault_c.wav"};
    EXPECT_TRUE(faults.count(heard.back())) << heard.back();

    const Json b = board("turn send szetszortJatekdarabok kezdopontok");
    EXPECT_EQ(b["turn"], 0);
    EXPECT_FALSE(b["send"].get<bool>());
    const std::string path = b["szetszortJatekdarabok"][piece];
    const Json at = run("get " + path + " Object localPosition")["localPosition"];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(at[axis].get<double>(), b["kezdopontok"][piece][axis].get<double>(), 1e-4);
    }
    EXPECT_TRUE(controller("TimeStart")["TimeStart"].get<bool>());  // a wrong first send starts the clock
}

TEST_F(ElephantPlaythrough, SolvesTheElephant) {
    EXPECT_EQ(controller("_time timeTextString")["timeTextString"], "00");
    // Each of the room's three ways to send gets one piece: the send button, a swipe up, the call.
    const std::function<void()> sends[] = {
        [this] { run("press Canvas/SendButton"); },
        [this] { run("drag 0 40 5"); },
        [this] { send(); },
    };
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id == turn; }));
        sends[piece]();
        run("step 40");
        if (piece < 2) {
            EXPECT_EQ(board("turn")["turn"], piece + 1);
        }
    }

    EXPECT_EQ(board("turn")["turn"], 4);
    const Json c = controller("TimeStart _time");
    EXPECT_FALSE(c["TimeStart"].get<bool>());
    EXPECT_GT(c["_time"].get<double>(), 0.0);
    run("step 30");
    EXPECT_EQ(controller("_time")["_time"], c["_time"]);  // stopped
    EXPECT_EQ(run("prefs")["prefs"]["elephantkirakva"], "kirakva");
}

TEST_F(ElephantPlaythrough, TwoAttemptsKeepTheBestTimeAndTheBestGrade) {
    const std::string board = "Canvas/osztalyzoPanel/TimeBoard/";
    // 2 × (24 + 30 + 6) frames of 1/64 s: 1.875 s, well inside the elephant's gold limit of 4 s.
    playAttempt(24);
    EXPECT_EQ(controller("_time")["_time"], 1.875);
    Json prefs = run("prefs")["prefs"];
    EXPECT_EQ(prefs["elephantbestTime"], 1.875);
    EXPECT_EQ(prefs["elephantosztalyzat"], "gold");
    EXPECT_EQ(labelText(board + "ActualTimeOnBoard"), "<color=#9EFFF4>Time: 01.875 s");
    EXPECT_EQ(labelText(board + "bestTimeOnBoard"), "<color=#9EFFF4>Best Time: <color=#FFFA00>01.875 s");
    EXPECT_EQ(labelText("Canvas/DetailsPanel/BestTimeText"), "Best Time: 01.875 s");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel/Stars TimelinePlayer playableAsset")["playableAsset"],
              "timelines/grade_gold.json");

    // The finish camera tour ends in the free look, which the player's finger then turns.
    run("step 420");
    EXPECT_EQ(run("get MainCamera Camera activeVirtualCamera")["activeVirtualCamera"],
              "Cameras/FreeLookForgo/FreeLookCamera");
    run("dt 0.02");
    run("drag 100 0 1");  // 0.02 s × 5 × 100 px
    EXPECT_NEAR(controller("Yturn")["Yturn"].get<double>(), 10.0, 1e-4);

    // The restarted toy starts with the best time as the board writes it, with a small t.
    run("press Canvas/RestartButton");
    run("step 3");
    EXPECT_EQ(labelText("Canvas/DetailsPanel/BestTimeText"), "Best time: 01.875 s");
    EXPECT_EQ(run("get MainCamera Camera activeVirtualCamera")["activeVirtualCamera"], "Cameras/Focamera");
    // The new attempt leads the grading panel out of view: (1000 + 1000) / 5 frames, fading as it goes.
    run("step 400");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel Object localPosition")["localPosition"],
              Json({-560.0, 1000.0, 0.0}));
    EXPECT_EQ(run("get Canvas/osztalyzoPanel FadeGroup alpha")["alpha"], 0.0);

    // 2 × (200 + 30 + 6) frames: 7.375 s, a silver time.
    playAttempt(200);
    EXPECT_EQ(controller("_time")["_time"], 7.375);
    prefs = run("prefs")["prefs"];
    EXPECT_EQ(prefs["elephantbestTime"], 1.875);
    EXPECT_EQ(prefs["elephantosztalyzat"], "gold");
    EXPECT_EQ(labelText(board + "ActualTimeOnBoard"), "<color=#9EFFF4>Time: 07.375 s");
    EXPECT_EQ(labelText(board + "bestTimeOnBoard"), "<color=#9EFFF4>Best Time: <color=#FFFA00>01.875 s");
    EXPECT_EQ(labelText("Canvas/DetailsPanel/BestTimeText"), "Best time: 01.875 s");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel/Stars TimelinePlayer playableAsset")["playableAsset"],
              "timelines/grade_silver.json");

    // Nothing the puzzle controller or its timelines need was missing from the room along the way.
    const Json logged = run("log");
    for (const Json& line : logged["log"]) {
        const std::string text = line["text"];
        EXPECT_FALSE(text.starts_with("GameController") || text.starts_with("timelines/")) << text;
    }
}

// The grading panel always ends with exactly one grade line, and a slow finish is told so rather
// than left blank; no line flickers in on the way. Frame by frame from the finish: the time board
// and the grade are played by two players at once. Its stars wear the grade's medal, as the records
// panel shows it, though each finish before left the stars in another medal's colour.
TEST_F(ElephantPlaythrough, TheGradingPanelShowsOneGradeLineAfterEveryFinish) {
    const std::string stars = "Canvas/osztalyzoPanel/Stars/";
    const std::vector<std::string> lines = {"GradeNone", "GradeBronze", "GradeSilver", "GradeGold"};
    struct Case {
        int wait;  // frames between two sends: the attempt takes 2 × (wait + 36) frames of 1/64 s
        const char* line;
        const char* medal;  // the records panel's line of the grade, whose star colour the stars take
        int starCount;
    };
    // 1.875 s (gold), 7.375 s (silver), 12.875 s (bronze), 15.1875 s (over the bronze limit of 13 s).
    const Case cases[] = {{24, "GradeGold", "Gold", 3},
                          {200, "GradeSilver", "Silver", 2},
                          {376, "GradeBronze", "Bronze", 1},
                          {450, "GradeNone", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        playAttempt(c.wait, 3);
        ASSERT_FALSE(controller("TimeStart")["TimeStart"].get<bool>());
        for (int frame = 0; frame < 120; ++frame) {
            run("step 1");
            for (const std::string& line : lines) {
                if (line != c.line) {
                    ASSERT_FALSE(run("get " + stars + line + " Object active")["active"].get<bool>())
                        << line << " at frame " << frame;
                }
            }
        }
        EXPECT_TRUE(run("get " + stars + c.line + " Object active")["active"].get<bool>());
        for (int star = 1; star <= 3; ++star) {
            const std::string path = stars + "Star" + std::to_string(star);
            ASSERT_EQ(run("get " + path + " Object active")["active"].get<bool>(), star <= c.starCount)
                << path;
            if (star <= c.starCount) {
                EXPECT_EQ(
                    run("get " + path + " Image color")["color"],
                    run("get Canvas/DetailsPanel/" + std::string(c.medal) + "/Star Image color")["color"])
                    << path;
            }
        }
        run("press Canvas/RestartButton");
        run("step 300");
    }
}

TEST_F(ElephantPlaythrough, ARestartRightAfterTheFinishParksTheGradingPanel) {
    // The finish comes 3 frames after the last send; the restart follows at once, while the time board
    // has only just begun to slide the panel in from its parked height.
    playAttempt(24, 3);
    ASSERT_FALSE(controller("TimeStart")["TimeStart"].get<bool>());
    ASSERT_EQ(run("get Canvas/osztalyzoPanel TimelinePlayer state")["state"], "playing");
    run("press Canvas/RestartButton");
    run("step 400");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel TimelinePlayer state")["state"], "stopped");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel/Stars TimelinePlayer state")["state"], "stopped");
    // Stopped where the board's slide had taken it across, then led straight up out of view.
    EXPECT_EQ(run("get Canvas/osztalyzoPanel Object localPosition")["localPosition"][1], 1000.0);
    EXPECT_EQ(run("get Canvas/osztalyzoPanel FadeGroup alpha")["alpha"], 0.0);
}

TEST_F(ElephantPlaythrough, TheDetailsPanelShowsTheToysRecordInTheCurrentLanguage) {
    const std::string panel = "Canvas/DetailsPanel/";
    const std::string bar = panel + "RecentChart/Bar";
    EXPECT_EQ(labelText(panel + "Counts"), "Attempts 0   Finished 0   Faults 0");
    EXPECT_FALSE(run("get " + bar + "5 Object active")["active"].get<bool>());

    // Two finishes, 1.875 s and 3.75 s: the slower, newer one stands right, at full height.
    playAttempt(24);
    run("press Canvas/RestartButton");
    run("step 3");
    playAttempt(84);
    EXPECT_EQ(labelText(panel + "Counts"), "Attempts 2   Finished 2   Faults 0");
    EXPECT_FALSE(run("get " + bar + "3 Object active")["active"].get<bool>());
    EXPECT_EQ(run("get " + bar + "4 UiRect size")["size"], Json({60.0, 75.0}));
    EXPECT_EQ(run("get " + bar + "5 UiRect size")["size"], Json({60.0, 150.0}));

    engine_->service<engine::Localization>().setLanguage("hu");
    run("step 1");
    EXPECT_EQ(labelText(panel + "Counts"), "Próbák 2   Kész 2   Hibák 0");
}

TEST_F(ElephantPlaythrough, TheMenuWritesTheProgressFileAndMergesItBackInTheDataFolder) {
    playAttempt(24);
    run("press MenuOpenCanvas/KnotMenuOpenButton");
    run("step 120");
    const std::string file = (engine_.dataDir() / "progress.json").string();
    const std::string message = "MenuCanvas/MenuPanel/ProgressMessage";

    run("press MenuCanvas/MenuPanel/ExportButton");
    EXPECT_EQ(labelText(message), "Saved as progress.json in the game's folder");
    ASSERT_TRUE(std::filesystem::exists(file));

    // Worse results here than in the file: the import brings the better ones back.
    engine_->prefs().setString("elephantosztalyzat", "bronze");
    engine_->prefs().setFloat("elephantbestTime", 30.0f);
    run("press MenuCanvas/MenuPanel/ImportButton");
    EXPECT_EQ(labelText(message), "Progress merged from progress.json");
    Json prefs = run("prefs")["prefs"];
    EXPECT_EQ(prefs["elephantosztalyzat"], "gold");
    EXPECT_EQ(prefs["elephantbestTime"], 1.875);

    std::ofstream(file) << "{\"format\": \"toyring-progress\"";
    run("press MenuCanvas/MenuPanel/ImportButton");
    EXPECT_EQ(labelText(message), "Not imported, nothing changed: progress.json");
    EXPECT_EQ(run("prefs")["prefs"], prefs);
}

TEST_F(ElephantPlaythrough, ASwitchOfToyRightAfterTheFinishParksTheGradingPanel) {
    playAttempt(24, 3);
    ASSERT_EQ(run("get Canvas/osztalyzoPanel TimelinePlayer state")["state"], "playing");
    run("call KnotMenu KnotMenuControl LoadCsomo duck");
    run("step 400");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel TimelinePlayer state")["state"], "stopped");
    EXPECT_EQ(run("get Canvas/osztalyzoPanel Object localPosition")["localPosition"][1], 1000.0);
    EXPECT_EQ(run("get Canvas/osztalyzoPanel FadeGroup alpha")["alpha"], 0.0);
}

}  // namespace

// The send button and the hammer belong to putting the toy together: the finished toy is shown
// without them, and the next attempt brings them back.
TEST_F(ElephantPlaythrough, TheFinishedToyIsShownWithoutTheSendButtonAndTheHammer) {
    auto shown = [&](const char* path) {
        return run(std::string("get ") + path + " Object active")["active"].get<bool>();
    };
    ASSERT_TRUE(shown("Canvas/SendButton"));
    ASSERT_TRUE(shown("Kalapacs"));
    playAttempt(24);
    EXPECT_FALSE(shown("Canvas/SendButton"));
    EXPECT_FALSE(shown("Kalapacs"));
    run("press Canvas/RestartButton");
    run("step 3");
    EXPECT_TRUE(shown("Canvas/SendButton"));
    EXPECT_TRUE(shown("Kalapacs"));
}
