/*
 * Tests the start of the game from its command line onwards, without a window. Arguments go
 * through CommandLine::parse, which reports trouble in an error string that stays empty when all
 * is well; the parsed line then goes to Game::start with a headless backend, or to
 * Game::transferProgress, which needs no room. Each test that starts a game or moves progress
 * names a temporary data folder with --data-dir, so the preferences on disk are its own. What a
 * run stored is read back from prefs.json where a test depends on it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/Game.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

namespace {

// A file that cannot be opened gives an empty string, not an exception.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommandLineSize, TakesWidthAndHeightInPixels) {
    std::string error;
    const CommandLine line = CommandLine::parse({"--size", "1950x900", "--headless"}, error);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(line.size);
    EXPECT_EQ(*line.size, glm::ivec2(1950, 900));
    EXPECT_TRUE(line.headless);
    // The greatest width taken and the least height: the next test has 16385 and 0 refused.
    EXPECT_EQ(*CommandLine::parse({"--size", "16384x1"}, error).size, glm::ivec2(16384, 1));
}

TEST(CommandLineSize, RefusesWhatIsNoSizeAndSaysWhatItTakes) {
    // Some entries hold a trap of their own: 4294967297 is 2 to the 32nd plus 1 and would come out
    // as 1 in 32 bits, and '1280x960x2' starts with a valid size, so a parser has to look at the
    // text to its end.
    for (const char* bad : {"1280", "1280x", "x960", "0x960", "1280x0", "-1280x960", "1280x-960", "16385x900",
                            "1280X960", "1280 x960", "1280x960x2", "+1280x960", "4294967297x1", "axb", ""}) {
        std::string error;
        const CommandLine line = CommandLine::parse({"--size", bad}, error);
        EXPECT_NE(error.find("--size takes the window's width and height in pixels as WxH"),
                  std::string::npos)
            << bad << ": " << error;
        // The message quotes the value, which makes even the empty one visible, as ''.
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
        EXPECT_FALSE(line.size) << bad;
    }
    std::string error;
    CommandLine::parse({"--size"}, error);
    EXPECT_EQ(error, "--size needs a value");
    EXPECT_NE(std::string(CommandLine::usage()).find("--size WxH"), std::string::npos);
}

// The start-up every backend shares, on the headless one: the room loads from the assets, the size
// asked for is the screen the game lays itself out for, and the frames asked for run.
TEST(GameStart, StartsTheRoomOnTheBackendAndRunsItsFrames) {
    testing_support::TempDir data;
    std::string error;
    const CommandLine line =
        CommandLine::parse({"--headless", "--size", "1950x900", "--frames", "3", "--assets", TOYRING_ASSETS,
                            "--data-dir", data.path().string()},
                           error);
    ASSERT_EQ(error, "");
    const std::unique_ptr<Game> game =
        Game::start(std::make_unique<engine::HeadlessBackend>(line.size), line);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->engine().input().screenSize(), glm::vec2(1950.0f, 900.0f));
    // Taken after the start, so frames the start itself may have run are not counted with the
    // three from --frames.
    const long before = game->engine().time().frameCount;
    EXPECT_EQ(game->play(line), 0);
    EXPECT_EQ(game->engine().time().frameCount, before + 3);
}

// --graphics chooses for the run whatever the player stored, until the player chooses again (a
// settings control, or the key written with another value), which then applies at once.
TEST(GameStart, TheGraphicsOptionHoldsUntilThePlayerChoosesAgain) {
    struct Case {
        std::vector<std::string> option;
        std::optional<int> stored;
        bool detailed;
    };
    // With no option the stored value decides, 0 for simple, and detailed is what holds when
    // nothing is stored. The last two rows set the option against a stored value that says the
    // opposite, and the option wins.
    const Case cases[] = {
        {{}, std::nullopt, true},
        {{}, 0, false},
        {{"--graphics", "simple"}, std::nullopt, false},
        {{"--graphics", "simple"}, 1, false},
        {{"--graphics", "detailed"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.option.empty() ? "no option" : c.option[1]) << ", stored "
                                        << (c.stored ? std::to_string(*c.stored) : "nothing"));
        testing_support::TempDir data;
        // A separate engine writes the stored choice into the same data folder first. The flush
        // puts it on disk, since the game below reads the folder through an engine of its own.
        if (c.stored) {
            engine::EngineConfig config;
            config.assetsRoot = TOYRING_ASSETS;
            config.persistentDataPath = data.path();
            engine::Engine before(config);
            before.prefs().setInt(engine::GraphicsSettings::kKey, *c.stored);
            before.prefs().flush();
        }
        std::vector<std::string> args = {"--headless", "--assets", TOYRING_ASSETS, "--data-dir",
                                         data.path().string()};
        args.insert(args.end(), c.option.begin(), c.option.end());
        std::string error;
        const CommandLine line = CommandLine::parse(args, error);
        ASSERT_EQ(error, "");
        const std::unique_ptr<Game> game =
            Game::start(std::make_unique<engine::HeadlessBackend>(line.size), line);
        ASSERT_TRUE(game);
        auto& settings = game->engine().service<engine::GraphicsSettings>();
        EXPECT_EQ(settings.detailed(), c.detailed);
        // One row traced: with simple over a stored 1, detailed() is false, choose(true) turns it
        // on and stores 1, and writing 0 straight to the preferences turns it off again without a
        // call to the settings.
        settings.choose(!c.detailed);
        EXPECT_EQ(settings.detailed(), !c.detailed);
        EXPECT_EQ(game->engine().prefs().getInt(engine::GraphicsSettings::kKey), c.detailed ? 0 : 1);
        game->engine().prefs().setInt(engine::GraphicsSettings::kKey, c.detailed ? 1 : 0);
        EXPECT_EQ(settings.detailed(), c.detailed) << "after the key was written";
    }
    std::string error;
    CommandLine::parse({"--graphics", "fancy"}, error);
    EXPECT_EQ(error, "--graphics takes simple or detailed, not 'fancy'");
    EXPECT_NE(std::string(CommandLine::usage()).find("--graphics simple|detailed"), std::string::npos);
}

TEST(GameStart, RefusesAnAssetsFolderWithoutTheRoom) {
    testing_support::TempDir data;
    std::string error;
    const CommandLine line = CommandLine::parse(
        {"--headless", "--assets", data.path().string(), "--data-dir", data.path().string()}, error);
    // A refused start is a null pointer, so a caller has to test the result before using it.
    EXPECT_EQ(Game::start(std::make_unique<engine::HeadlessBackend>(), line), nullptr);
}

// --toy NAME starts with the toy in the room and the menu closed, so a key sends at once, on a
// first start as on a later one (which plays the start animation); a toy that does not load refuses
// the start and keeps the toy the player chose last.
TEST(GameStart, WithAToyStartsPlayingItWithTheMenuClosed) {
    // Made outside the loop, so the duck starts on the data the car run left, which makes it the
    // later start.
    testing_support::TempDir data;
    for (const char* toy : {"car", "duck"}) {
        SCOPED_TRACE(toy);
        std::string error;
        const CommandLine line = CommandLine::parse(
            {"--headless", "--assets", TOYRING_ASSETS, "--data-dir", data.path().string(), "--toy", toy},
            error);
        ASSERT_EQ(error, "");
        const std::unique_ptr<Game> game = Game::start(std::make_unique<engine::HeadlessBackend>(), line);
        ASSERT_TRUE(game);
        Console console(game->engine(), nullptr);
        // play() is not called here, so the test steps the frames itself: 60 before it looks for
        // the toy, and 3 for the key to take effect.
        console.execute("step 60");
        EXPECT_EQ(console.execute("find newToy"), std::string(R"({"path":")") + toy + R"("})");
        EXPECT_EQ(console.execute("get GameController GameController knotmenuopen"),
                  R"({"knotmenuopen":false})");
        console.execute("key Space");
        console.execute("step 3");
        EXPECT_EQ(console.execute(std::string("get ") + toy + " ContainerController firstTouch"),
                  R"({"firstTouch":true})");
    }
    std::string error;
    const CommandLine broken = CommandLine::parse(
        {"--headless", "--assets", TOYRING_ASSETS, "--data-dir", data.path().string(), "--toy", "nothing"},
        error);
    EXPECT_EQ(Game::start(std::make_unique<engine::HeadlessBackend>(), broken), nullptr);
    // The failed start used the same folder, so the duck of the last round must still be the
    // stored toy.
    const engine::Json prefs = testing_support::parse(readAll(data / "prefs.json"));
    EXPECT_EQ(prefs["toys"], "duck");
}

TEST(CommandLineToy, PreviewNamesTheToyAndNeedsTheWindow) {
    std::string error;
    const CommandLine line = CommandLine::parse({"--preview", "car"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(line.toy, "car");
    EXPECT_TRUE(line.preview);
    // It follows the files the author edits, not the build's copy of them.
    EXPECT_TRUE(std::filesystem::equivalent(line.assetsRoot(), TOYRING_ASSETS));
    EXPECT_FALSE(std::filesystem::equivalent(CommandLine::parse({"--toy", "car"}, error).assetsRoot(),
                                             TOYRING_ASSETS));
    // Preview needs a window, so --headless is refused with it; two toys at once and --toy without
    // a name are refused as well.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--preview", "car", "--headless"}, {"--toy", "car", "--preview", "duck"}, {"--toy"}}) {
        CommandLine::parse(bad, error);
        EXPECT_NE(error, "") << bad.front();
    }
}

TEST(ProgressTransfer, ExportAndImportRunWithoutTheRoomAndSayWhatTheyDid) {
    testing_support::TempDir from;
    testing_support::TempDir to;
    // One record and one choice: the first has to travel with the export, the second has to stay
    // behind, as the checks on the imported preferences show.
    std::ofstream(from / "prefs.json") << R"({"elephantbestTime": 9.5, "toys": "elephant"})";
    const std::string file = (from / "progress.json").string();
    std::string error;
    const CommandLine exporting =
        CommandLine::parse({"--data-dir", from.path().string(), "--export", file}, error);
    ASSERT_EQ(error, "");
    // The transfer gets a backend but no Game is started for it; 0 means success, as for an exit
    // status.
    EXPECT_EQ(Game::transferProgress(engine::HeadlessBackend(), exporting), 0);

    const CommandLine importing =
        CommandLine::parse({"--data-dir", to.path().string(), "--import", file}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(Game::transferProgress(engine::HeadlessBackend(), importing), 0);
    const engine::Json prefs = testing_support::parse(readAll(to / "prefs.json"));
    EXPECT_EQ(prefs["elephantbestTime"], 9.5);
    EXPECT_FALSE(prefs.contains("toys"));
    EXPECT_TRUE(std::filesystem::exists(to / "player.txt"));

    // A file that is not there changes nothing and fails the run.
    const CommandLine missing = CommandLine::parse(
        {"--data-dir", to.path().string(), "--import", (to / "none.json").string()}, error);
    EXPECT_EQ(Game::transferProgress(engine::HeadlessBackend(), missing), 1);
    // One run does one transfer, so the two options together are an error.
    CommandLine::parse({"--export", "a.json", "--import", "b.json"}, error);
    EXPECT_NE(error, "");
}

}  // namespace
