/*
 * Checks how a PlayerData record becomes the save file's JSON text and how such a text is laid
 * over a record that already holds lists. Two tests pin the exact text, one sends a full record
 * through toJsonText and back through overwriteFromJson, and the last feeds in partial, mistyped
 * and broken texts and counts the problems reported. The tests share no state, so they can run in
 * any order.
 */
#include "data/PlayerData.h"

#include <gtest/gtest.h>

#include "data/CatalogueCategory.h"
#include "data/SaveFile.h"

namespace {

// A record whose fifteen lists all differ, with texts that need escaping or lie beyond ASCII.
PlayerData filledRecord() {
    PlayerData record;
    // The counter runs on through the lists, so the first text ends in 0 in one list and in 1 in
    // the next; a list read back into the wrong place makes the records unequal.
    int n = 0;
    forEachCatalogueList(record, [&n](const std::string& name, std::vector<std::string>& list) {
        list = {name + " " + std::to_string(n++), "\"quoted\" \\ back/slash", "tűzoltó \xF0\x9F\x90\x98"};
    });
    record.TenName.clear();  // an empty list among full ones
    return record;
}

TEST(PlayerDataTest, NewRecordSavesFifteenEmptyListsInDeclarationOrder) {
    EXPECT_EQ(PlayerData().toJsonText(), save_file::kEmptyRecordText);
}

TEST(PlayerDataTest, SaveTextIsCompactJsonInDeclarationOrder) {
    PlayerData record;
    record.ThreeName = {"Elephant", "Say \"hi\""};
    record.FivePrefab_name = {"fox"};
    record.ThirteenTexture_name = {"őz"};
    EXPECT_EQ(
        record.toJsonText(),
        R"({"ThreeName":["Elephant","Say \"hi\""],"ThreePrefab_name":[],"ThreeTexture_name":[],)"
        R"("FiveName":[],"FivePrefab_name":["fox"],"FiveTexture_name":[],"SevenName":[],)"
        R"("SevenPrefab_name":[],"SevenTexture_name":[],"TenName":[],"TenPrefab_name":[],)"
        R"("TenTexture_name":[],"ThirteenName":[],"ThirteenPrefab_name":[],"ThirteenTexture_name":["őz"]})");
}

TEST(PlayerDataTest, SaveTextReadsBackIntoTheSameLists) {
    const PlayerData original = filledRecord();
    PlayerData copy;
    EXPECT_TRUE(copy.overwriteFromJson(original.toJsonText()).problems.empty());
    EXPECT_EQ(copy, original);
}

TEST(PlayerDataTest, OverwriteAppliesTheNamedListsAndReportsWhatItCannot) {
    // A list is taken whole or not at all: in ["Elephant", 3] the number costs the list its good
    // text too, and the null for FiveName makes the second problem. A text that does not parse
    // counts as one problem and changes nothing, not even FiveName where it stands before the
    // 1e999. Unknown names, and names in another case, are passed over without a problem.
    struct Case {
        const char* text;
        std::vector<std::string> ThreeName;  // what the record's ThreeName becomes
        std::vector<std::string> FiveName;   // and its FiveName
        std::size_t problems;
    };
    // The record starts with ThreeName {"old three"} and FiveName {"old five"}.
    const Case cases[] = {
        {R"({"FiveName":["Fox"]})", {"old three"}, {"Fox"}, 0},
        {R"({"ThreeName":[],"Unknown":[1, 2],"threename":["x"]})", {}, {"old five"}, 0},
        {R"({})", {"old three"}, {"old five"}, 0},
        {R"({"ThreeName":"Elephant","FiveName":["Fox"]})", {"old three"}, {"Fox"}, 1},
        {R"({"ThreeName":["Elephant", 3],"FiveName":null})", {"old three"}, {"old five"}, 2},
        {R"({"ThreeName":["Elephant"])", {"old three"}, {"old five"}, 1},  // cut short
        {R"(["Elephant"])", {"old three"}, {"old five"}, 1},
        {"not json", {"old three"}, {"old five"}, 1},
        {R"({"FiveName":["Fox"],"ThreeName":[1e999]})", {"old three"}, {"old five"}, 1},  // past a double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerData record;
        record.ThreeName = {"old three"};
        record.FiveName = {"old five"};
        EXPECT_EQ(record.overwriteFromJson(c.text).problems.size(), c.problems);
        EXPECT_EQ(record.ThreeName, c.ThreeName);
        EXPECT_EQ(record.FiveName, c.FiveName);
    }
}

}  // namespace
