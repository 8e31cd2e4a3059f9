#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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
    room.step(5);
    const double played = menu._director2->time();

    menu.LanguagePanelIn();
    EXPECT_EQ(menu._director2->time(), played);
    EXPECT_EQ(menu._director2->timeline(), menu.anim[KnotMenuControl::kLanguageIn]);
}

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
        menu.knotname->setText(std::string("Shown with ") + argument);
        menu.Leiras(argument);
        EXPECT_EQ(menu.knotnameText->text(), menu.knotname->text());
    }
    // A label bound to a text key shows the current language's text.
    menu.knotname->key = "toy.elephant";
    menu.languageSetup("hu");
    menu.Leiras("knotname");
    EXPECT_EQ(menu.knotnameText->text(), "Elefánt");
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
    room.listButton("ReviewsButton").getComponent<ButtonOpenUrl>()->Reviews();
    EXPECT_EQ(room.engine().service<engine::System>().openedUrls(),
              (std::vector<std::string>{"https://home.example/", "market://search?q=pub:Example",
                                        "https://review.example/toyring", "https://review.example/toyring"}));
}

TEST(Links, AMissingOrUnsafeSettingOpensNothing) {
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
        EXPECT_EQ(room.errors().size(), 1u);
    }
}

// The menu's progress buttons on a panel of their own, with the label that tells the player.
struct ProgressButtons {
    explicit ProgressButtons(engine::Engine& e) : engine(e) {
        engine::Object& holder = e.createObject("Progress");
        panel = &holder.addComponent<ProgressPanel>();
        label = &e.createObject("Message", &holder).addComponent<engine::Label>();
        panel->message = engine::refTo(label);
    }
    std::filesystem::path file() const {
        return engine.files().persistentDataDir() / ProgressPanel::kFileName;
    }
    std::string told(const char* key) const {
        return engine.service<engine::Localization>().text(key) + " " + file().string();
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
    EXPECT_EQ(buttons.label->text(), buttons.told("progress.exported"));

    buttons.panel->ImportProgress();
    EXPECT_EQ(buttons.label->text(), buttons.told("progress.imported"));
    EXPECT_TRUE(room.errors().empty());
}

TEST(ProgressPanel, ASpoiltFileIsRefusedWithTheReasonLogged) {
    MenuRoom room;
    room.open();
    room.errors();
    ProgressButtons buttons(room.engine());
    std::ofstream(buttons.file()) << "{\"format\": ";

    buttons.panel->ImportProgress();
    EXPECT_EQ(buttons.label->text(), buttons.told("progress.refused"));
    const std::vector<std::string> errors = room.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused the progress file"), std::string::npos) << errors[0];
}

}  // namespace
