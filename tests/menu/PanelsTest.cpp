#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "MenuRoom.h"
#include "menu/ButtonOpenUrl.h"
#include "menu/ProgressPanel.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/system/System.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollView.h"

using menu_testing::MenuRoom;

namespace {

TEST(LanguagePanel, ComesInOnceAndStopsTheListScrolling) {
    MenuRoom room;
    room.open();
    room.openMenu();
    KnotMenuControl& menu = room.menu();
    room.press("MenuCanvas/MenuPanel/LanguageButton");
    EXPECT_TRUE(menu.languagePanel->activeSelf());
    EXPECT_EQ(menu._director2->timeline(), menu.anim[KnotMenuControl::kLanguageIn]);
    EXPECT_FALSE(menu.scroll_rect->vertical);
    // Moves the timeline off zero, so that a restart by the second call below would show as a
    // changed time.
    room.step(5);
    const double played = menu._director2->time();

    menu.LanguagePanelIn();
    // No frame passes between the two readings, so the times must be exactly equal: asking again
    // for a panel that is already in does nothing.
    EXPECT_EQ(menu._director2->time(), played);
    EXPECT_EQ(menu._director2->timeline(), menu.anim[KnotMenuControl::kLanguageIn]);
}

// Each way out runs in a room of its own. Two are taps on the panel; the third returns to the toy
// by a direct call, which has to close the panel on its way.
TEST(LanguagePanel, EveryWayOutHidesItAndLetsTheListScrollAgain) {
    const std::pair<const char*, std::function<void(MenuRoom&)>> ways[] = {
        {"close button", [](MenuRoom& room) { room.press("MenuCanvas/LanguagePanel/Close"); }},
        {"choosing a language", [](MenuRoom& room) { room.press("MenuCanvas/LanguagePanel/Magyar"); }},
        {"back to the toy", [](MenuRoom& room) { room.menu().ImmediatelyBacktoKnots(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        MenuRoom room;
        room.open();
        room.openMenu();
        KnotMenuControl& menu = room.menu();
        menu.LanguagePanelIn();
        room.stepFor(0.5f);

        leave(room);
        // Scrolling comes back at once, while the panel stays active until its closing timeline
        // has played.
        EXPECT_TRUE(menu.scroll_rect->vertical);
        EXPECT_EQ(menu._director2->timeline(), menu.anim[KnotMenuControl::kLanguageOut]);
        room.stepFor(0.5f);
        EXPECT_FALSE(menu.languagePanel->activeSelf());

        // And it can come in again.
        menu.LanguagePanelIn();
        EXPECT_TRUE(menu.languagePanel->activeSelf());
        EXPECT_FALSE(menu.scroll_rect->vertical);
    }
}

TEST(LanguagePanel, ReturningToTheToyLeavesAHiddenPanelAlone) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.ImmediatelyBacktoKnots();
    // The panel was never opened, so its player still has no timeline. Playing the closing one
    // here would animate a panel that nobody saw.
    EXPECT_EQ(menu._director2->timeline(), nullptr);
    room.stepFor(0.5f);
    EXPECT_FALSE(menu.languagePanel->activeSelf());
}

TEST(LanguagePanel, AChosenLanguageShowsAtOnceAndAgainAtTheNextStart) {
    MenuRoom room;
    room.open();
    room.openMenu();
    room.menu().LanguagePanelIn();
    room.press("MenuCanvas/LanguagePanel/Magyar");
    EXPECT_EQ(room.engine().service<engine::Localization>().language(), "hu");
    EXPECT_EQ(room.engine().prefs().getString("language"), "hu");
    // Read without a step in between: the toy's name changes during the tap itself.
    EXPECT_EQ(room.menu().knotname->text(), "Elefánt");

    room.restart();
    EXPECT_EQ(room.engine().service<engine::Localization>().language(), "hu");
}

TEST(DescriptionPanel, ShowsTheNameLabelsTextWhateverTheButtonPasses) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    for (const char* argument : {"knotname", "", "anything else"}) {
        SCOPED_TRACE(argument);
        // The text differs in each round, so a description left from the round before cannot pass.
        menu.knotname->setText(std::string("Shown with ") + argument);
        menu.Leiras(argument);
        EXPECT_EQ(menu.knotnameText->text(), menu.knotname->text());
    }
    // A label bound to a text key shows the current language's text.
    menu.knotname->key = "toy.elephant";
    // With a key set, changing the language replaces the text that was put in by hand above.
    menu.languageSetup("hu");
    menu.Leiras("knotname");
    EXPECT_EQ(menu.knotnameText->text(), "Elefánt");
}

// The body tells about the toy in the room where the language has a text for it, and about the game
// where it has none, in the language shown.
TEST(DescriptionPanel, TellsAboutTheToyInTheRoomOrTheGame) {
    MenuRoom room;
    // A language made up for this test, with a text about elephant but none about zebra. The same
    // table thus covers both the toy's own text and the fallback to the game's.
    room.assets().write("lang/tt.json", R"({"about.elephant": "An elephant of four pieces of grey",
                                            "description.body": "A game of toys"})");
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.languageSetup("tt");
    menu.Leiras("");
    EXPECT_EQ(menu.leirasText->text(), "An elephant of four pieces of grey");

    menu.LoadCsomo("zebra");
    // Two frames pass before the panel is filled again, so that zebra is the toy in the room by
    // then.
    room.step(2);
    menu.Leiras("");
    EXPECT_EQ(menu.leirasText->text(), "A game of toys");
}

TEST(DescriptionPanel, OpensFromItsButtonAndClosesByTheMenusOwnPlayer) {
    MenuRoom room;
    room.open();
    room.openMenu();
    KnotMenuControl& menu = room.menu();
    room.press("MenuCanvas/MenuPanel/InfoButton");
    EXPECT_EQ(menu.knotnameText->text(), "Elephant");
    room.stepFor(0.5f);
    engine::Object* panel = room.object("MenuCanvas/DescriptionPanel");
    EXPECT_TRUE(panel->activeSelf());

    room.press("MenuCanvas/DescriptionPanel/Close");
    // Closing plays on _director, the player on the menu's own object, and the panel is switched
    // off only once that timeline has run.
    EXPECT_EQ(menu._director->timeline(), menu.anim[KnotMenuControl::kDescriptionClose]);
    room.stepFor(0.5f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(Links, OpenTheAddressesOfTheSettings) {
    MenuRoom room;
    room.assets().write(
        "settings.json",
        R"({"saveKey": 933, "homepageLink": "https://home.example/", "moreAppsLink": )"
        R"("market://search?q=pub:Example", "reviewLink": "https://review.example/toyring"})");
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.Homepage();
    menu.MoreApps();
    menu.Reviews();
    // The list's review button has its own component that reads the same setting, which is why the
    // review address is expected twice.
    room.listButton("ReviewsButton").getComponent<ButtonOpenUrl>()->Reviews();
    EXPECT_EQ(room.engine().service<engine::System>().openedUrls(),
              (std::vector<std::string>{"https://home.example/", "market://search?q=pub:Example",
                                        "https://review.example/toyring", "https://review.example/toyring"}));
}

TEST(Links, AMissingOrUnsafeSettingOpensNothing) {
    // In turn: no address, a number where text belongs, and two schemes other than the https and
    // market ones accepted above. The last string needs the x delimiter because its text contains
    // a bracket followed by a quote, which would end a plain raw string.
    const char* settings[] = {
        R"({"saveKey": 933})",
        R"({"saveKey": 933, "homepageLink": 7})",
        R"({"saveKey": 933, "homepageLink": "file:///etc/passwd"})",
        R"x({"saveKey": 933, "homepageLink": "javascript:alert(1)"})x",
    };
    for (const char* text : settings) {
        SCOPED_TRACE(text);
        MenuRoom room;
        room.assets().write("settings.json", text);
        room.open();
        room.errors();
        room.menu().Homepage();
        EXPECT_TRUE(room.engine().service<engine::System>().openedUrls().empty());
        // Exactly one error per call: the refusal is logged, and logged once.
        EXPECT_EQ(room.errors().size(), 1u);
    }
}

// The menu's progress buttons on a panel of their own, with the label that tells the player.
struct ProgressButtons {
    // The engine owns the objects made here and this struct keeps plain pointers to them, so it
    // must not be used after the engine is gone or restarted.
    explicit ProgressButtons(engine::Engine& e) : engine(e) {
        engine::Object& holder = e.createObject("Progress");
        panel = &holder.addComponent<ProgressPanel>();
        label = &e.createObject("Message", &holder).addComponent<engine::Label>();
        panel->message = engine::refTo(label);
    }
    std::filesystem::path file() const {
        return engine.files().persistentDataDir() / ProgressPanel::kFileName;
    }
    std::string told(const char* key) const { return told(key, ProgressPanel::kFileName); }
    // Builds the expected message from the current language's own text, so the checks hold
    // whatever the wording. The 6 has to match the length of the placeholder. A text without the
    // placeholder makes replace throw, which fails the test.
    std::string told(const char* key, const std::string& file) const {
        std::string text = engine.service<engine::Localization>().text(key);
        return text.replace(text.find(ProgressPanel::kFilePlaceholder), 6, file);
    }

    engine::Engine& engine;
    ProgressPanel* panel = nullptr;
    engine::Label* label = nullptr;
};

TEST(ProgressPanel, ExportsIntoTheDataFolderAndMergesItBack) {
    MenuRoom room;
    room.open();
    room.errors();
    ProgressButtons buttons(room.engine());

    buttons.panel->ExportProgress();
    EXPECT_TRUE(std::filesystem::exists(buttons.file()));
    // Plain words for the player; the folder's full path only in the log.
    EXPECT_EQ(buttons.label->text(), "Saved as progress.json in the game's folder");
    // Goes through the whole log once, both to find the full path in some line and to make sure
    // that no line is an error.
    bool logged = false;
    for (const auto& line : room.engine().log().take()) {
        logged |= line.text.find(buttons.file().string()) != std::string::npos;
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    EXPECT_TRUE(logged);

    // Merges the file that was just written back into the same progress, which must be accepted
    // without an error.
    buttons.panel->ImportProgress();
    EXPECT_EQ(buttons.label->text(), "Progress merged from progress.json");
    EXPECT_TRUE(room.errors().empty());
}

TEST(ProgressPanel, ASpoiltFileIsRefusedWithTheReasonLogged) {
    MenuRoom room;
    room.open();
    room.errors();
    ProgressButtons buttons(room.engine());
    // The JSON breaks off after its first key, so it cannot be parsed. The temporary stream closes
    // at the end of the statement, and the text is on disk before the import reads it.
    std::ofstream(buttons.file()) << "{\"format\": ";

    buttons.panel->ImportProgress();
    EXPECT_EQ(buttons.label->text(), buttons.told("progress.refused"));
    const std::vector<std::string> errors = room.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused the progress file"), std::string::npos) << errors[0];
}

TEST(ProgressPanel, AMergeThePreferencesCannotTakeIsShownAsMergedNotRefused) {
    MenuRoom room;
    room.open();
    room.errors();
    ProgressButtons buttons(room.engine());
    buttons.panel->ExportProgress();
    // Set after the export, so that the file to import is written normally. From here on only
    // writes to prefs.json fail, as on a full disk; 0 lets any other write through.
    room.engine().files().setWriteFault(
        [](const std::filesystem::path& target) { return target.filename() == "prefs.json" ? ENOSPC : 0; });

    buttons.panel->ImportProgress();
    EXPECT_EQ(buttons.label->text(), buttons.told("progress.unstored"));
    // The merged values are held in memory and still wait to be written, which is why the player
    // is told "unstored" and not "refused".
    EXPECT_TRUE(room.engine().prefs().dirty());
}

// A platform whose player cannot reach the data folder, as a browser page: what is offered is
// recorded, and a question waits for the test to answer it, as the player would, frames later.
struct DownloadingFiles : engine::PlayerFiles {
    // Records the offer and replies with whatever the test has set in offers, so both outcomes can
    // be played.
    bool offer(const std::filesystem::path& file, const std::string& name) override {
        offered.emplace_back(file, name);
        return offers;
    }
    // Only keeps the callback. Nothing is answered until the test calls it, and a second question
    // would replace the first.
    void ask(Answer given) override { answer = std::move(given); }

    std::vector<std::pair<std::filesystem::path, std::string>> offered;
    // Empty until the panel asks, so testing it for true shows that the question was put.
    Answer answer;
    bool offers = true;
};

struct DownloadingRoom {
    DownloadingRoom() {
        room.open();
        room.errors();
        auto owned = std::make_unique<DownloadingFiles>();
        // The plain pointer is taken before ownership moves to the System service; afterwards it
        // is the test's only way to the object.
        files = owned.get();
        room.engine().service<engine::System>().setPlayerFiles(std::move(owned));
        buttons.emplace(room.engine());
    }
    std::string grade() { return room.engine().prefs().getString("elephantosztalyzat"); }

    // Declared first and so destroyed last, since buttons holds a reference to this room's engine.
    MenuRoom room;
    std::optional<ProgressButtons> buttons;  // made once the room stands
    DownloadingFiles* files = nullptr;
};

// Gives the room a gold grade and a best time of 9.5, exports, and returns the file's exact bytes.
// Reading in binary mode keeps line ends as written, so the text can be handed to another room
// unchanged.
std::string exportedWithGold(DownloadingRoom& from) {
    from.room.engine().prefs().setString("elephantosztalyzat", "gold");
    from.room.engine().prefs().setFloat("elephantbestTime", 9.5f);
    from.buttons->panel->ExportProgress();
    std::ifstream in(from.buttons->file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgressPanel, WhereThePlayerDownloadsTheFileIsOfferedAndTheUploadMergedWhenItComes) {
    DownloadingRoom from;
    const std::string exported = exportedWithGold(from);
    ASSERT_EQ(from.files->offered.size(), 1u);
    // The file is still written to the data folder first; what the player is offered is that file
    // under kOfferedName, and the message uses this name too.
    EXPECT_EQ(from.files->offered[0].first, from.buttons->file());
    EXPECT_EQ(from.files->offered[0].second, ProgressPanel::kOfferedName);
    EXPECT_EQ(from.buttons->label->text(),
              from.buttons->told("progress.savedDownload", ProgressPanel::kOfferedName));

    // A second room with a data folder of its own, so the gold grade can arrive only through the
    // uploaded text.
    DownloadingRoom to;
    to.buttons->panel->ImportProgress();
    ASSERT_TRUE(to.files->answer);
    EXPECT_EQ(to.buttons->label->text(), "");
    // Frames go by while the player is still choosing a file, and neither the message nor the
    // grade may change before the answer.
    to.room.step(3);
    EXPECT_EQ(to.grade(), "");

    // The message names the file as the player's upload was called, not as the game would have
    // named it.
    to.files->answer({"my progress.json", exported});
    EXPECT_EQ(to.buttons->label->text(), to.buttons->told("progress.imported", "my progress.json"));
    EXPECT_EQ(to.grade(), "gold");
    EXPECT_FLOAT_EQ(to.room.engine().prefs().getFloat("elephantbestTime"), 9.5f);
    EXPECT_TRUE(to.room.errors().empty());
}

TEST(ProgressPanel, AnUploadThatCannotBeTrustedIsRefusedAndChangesNothing) {
    DownloadingRoom from;
    std::string forged = exportedWithGold(from);
    // Turns the best time from 9.5 into 1.5. The text is still well-formed JSON, so it has to be
    // refused for its content, not for its syntax.
    forged.replace(forged.find("9.5"), 3, "1.5");
    // The second upload carries no text at all, which is how a file that could not be read is
    // reported.
    const std::pair<const char*, std::optional<std::string>> uploads[] = {
        {"forged.json", forged},
        {"unread.json", std::nullopt},
    };
    for (const auto& [name, text] : uploads) {
        SCOPED_TRACE(name);
        DownloadingRoom to;
        // A grade already earned, lower than the file's gold, shows whether anything was taken
        // over. The forged file is refused as a whole, so even its untouched gold grade is not
        // merged.
        to.room.engine().prefs().setString("elephantosztalyzat", "bronze");
        to.buttons->panel->ImportProgress();
        ASSERT_TRUE(to.files->answer);
        to.files->answer({name, text});
        EXPECT_EQ(to.buttons->label->text(), to.buttons->told("progress.refused", name));
        EXPECT_EQ(to.grade(), "bronze");
        EXPECT_EQ(to.room.engine().prefs().getFloat("elephantbestTime"), 0.0f);
        EXPECT_EQ(to.room.errors().size(), 1u);
    }
}

TEST(ProgressPanel, AnOfferThePlatformCannotMakeIsShownAsNotSaved) {
    DownloadingRoom room;
    room.files->offers = false;
    room.buttons->panel->ExportProgress();
    EXPECT_EQ(room.buttons->label->text(),
              room.buttons->told("progress.failed", ProgressPanel::kOfferedName));
}

TEST(ProgressPanel, AnUploadThatComesAfterTheMenuIsGoneIsDropped) {
    DownloadingRoom from;
    const std::string exported = exportedWithGold(from);
    DownloadingRoom to;
    to.buttons->panel->ImportProgress();
    ASSERT_TRUE(to.files->answer);
    to.room.engine().destroy(to.buttons->panel->object());
    to.room.step();

    // The text is a valid export that would merge if the panel were there, so an empty grade shows
    // that the late answer was dropped.
    to.files->answer({"late.json", exported});
    EXPECT_EQ(to.grade(), "");
}

}  // namespace
