#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/PreferenceKeys.h"

namespace {

// Stores already written by players hold these exact texts: a key that changes its spelling or its
// kind loses what is stored under it. Every fixed key of the game's one list must be pinned here, and
// every key pinned here must still be in that list, as it is spelt here.
TEST(PreferenceKeys, EveryFixedKeyKeepsItsStoredSpellingAndKind) {
    using Kind = PreferenceKeys::Kind;
    const std::map<std::string_view, Kind> stored = {
        {"HASH", Kind::Text},           {"HASH_PENDING", Kind::Text}, {"toys", Kind::Text},
        {"language", Kind::Text},       {"padloColor", Kind::Int},    {"skymat", Kind::Int},
        {"Backgroundcolor", Kind::Int}, {"fpsCounter", Kind::Int},    {"deviceId", Kind::Text},
        {"sound", Kind::Int},           {"music", Kind::Int},         {"vibration", Kind::Int},
        {"reducedMotion", Kind::Int},   {"turnAssist", Kind::Int},    {"graphics", Kind::Int},
        {"GuiColor", Kind::Int},        {"Save", Kind::Int},
    };
    std::set<std::string_view> listed;
    for (const PreferenceKeys::FixedKey& key : PreferenceKeys::kFixedKeys) {
        EXPECT_TRUE(listed.insert(key.text).second) << key.text << " is listed twice";
        const auto pinned = stored.find(key.text);
        if (pinned == stored.end()) {
            ADD_FAILURE() << "'" << key.text << "' is new: pin its spelling and kind in this test";
        } else {
            EXPECT_EQ(key.kind, pinned->second) << key.text;
        }
    }
    for (const auto& [text, kind] : stored) {
        EXPECT_TRUE(listed.count(text)) << "'" << text << "' is no longer a key: the values players stored "
                                        << "under it would be lost";
    }
}

// The keys made from a pattern, and the texts stored under keys.
TEST(PreferenceKeys, PatternKeysAndStoredTextsKeepTheirSpelling) {
    const std::pair<std::string, const char*> keys[] = {
        {std::string(PreferenceKeys::kNoHash), "NO_HASH_GENERATED"},
        {PreferenceKeys::scrollPosKey(3), "Toys3_scrollpos"},
        {PreferenceKeys::scrollPosKey(5), "Toys5_scrollpos"},
        {PreferenceKeys::scrollPosKey(7), "Toys7_scrollpos"},
        {PreferenceKeys::scrollPosKey(13), "Toys13_scrollpos"},
        {PreferenceKeys::scrollMentesKey(3), "Toys3_scrollmentes"},
        {PreferenceKeys::scrollMentesKey(5), "Toys5_scrollmentes"},
        {PreferenceKeys::scrollMentesKey(7), "Toys7_scrollmentes"},
        {PreferenceKeys::scrollMentesKey(10), "Toys10_scrollmentes"},
        // Nothing between the save name and the suffix.
        {PreferenceKeys::kirakvaKey("elephant"), "elephantkirakva"},
        {PreferenceKeys::bestTimeKey("elephant"), "elephantbestTime"},
        {PreferenceKeys::osztalyzatKey("elephant"), "elephantosztalyzat"},
        {PreferenceKeys::osztalyzatKey(""), "osztalyzat"},
        {PreferenceKeys::attemptsKey("elephant"), "elephantattempts"},
        {PreferenceKeys::finishesKey("elephant"), "elephantfinishes"},
        {PreferenceKeys::faultsKey("elephant"), "elephantfaults"},
        {PreferenceKeys::recentKey("elephant"), "elephantrecent"},
        {PreferenceKeys::countsKey("elephant"), "elephantcounts"},
        {std::string(PreferenceKeys::kKirakva), "kirakva"},
        {std::string(PreferenceKeys::kNincsKirakva), "nincskirakva"},
        {std::string(PreferenceKeys::kBronze), "bronze"},
        {std::string(PreferenceKeys::kSilver), "silver"},
        {std::string(PreferenceKeys::kGold), "gold"},
    };
    for (const auto& [key, spelling] : keys) {
        EXPECT_EQ(key, spelling);
    }
}

TEST(PreferenceKeys, ProgressIsTheResultsStatisticsScrollPositionsLanguageAndLooks) {
    using Kind = PreferenceKeys::Kind;
    const std::pair<const char*, std::optional<Kind>> keys[] = {
        {"elephantosztalyzat", Kind::Text},
        {"elephantbestTime", Kind::Float},
        {"elephantkirakva", Kind::Text},
        {"elephantattempts", Kind::Int},
        {"elephantfinishes", Kind::Int},
        {"elephantfaults", Kind::Int},
        {"elephantrecent", Kind::Text},
        {"elephantcounts", Kind::Text},
        {"Toys5_scrollpos", Kind::Float},
        {"Toys7_scrollmentes", Kind::Int},
        {"Toys13_scrollpos", Kind::Float},
        {"Toys10_scrollmentes", Kind::Int},
        {"language", Kind::Text},
        {"padloColor", Kind::Int},
        {"skymat", Kind::Int},
        {"Backgroundcolor", Kind::Int},
        {"GuiColor", Kind::Int},
        {"Save", Kind::Int},
        // This device's own: the digests, its id, the last toy, the frame counter, and the files that
        // were merged in before counts were kept per device.
        {"HASH", std::nullopt},
        {"HASH_PENDING", std::nullopt},
        {"deviceId", std::nullopt},
        {"toys", std::nullopt},
        {"fpsCounter", std::nullopt},
        {"importedProgress", std::nullopt},
        {"Toys4_scrollpos", std::nullopt},
        // A suffix alone names no toy.
        {"bestTime", std::nullopt},
        {"osztalyzat", std::nullopt},
    };
    for (const auto& [key, kind] : keys) {
        EXPECT_EQ(PreferenceKeys::progressKind(key), kind) << key;
    }
    EXPECT_EQ(PreferenceKeys::splitPerToyKey("duckkirakva"),
              (std::pair<std::string_view, std::string_view>{"duck", "kirakva"}));
}

// docs/preferences.md is the one list of keys a maintainer reads: a key the game writes and the
// list leaves out would be found only in the code.
TEST(PreferenceKeys, TheListOfKeysNamesEveryKey) {
    std::ifstream in(TOYRING_PREFERENCE_DOC);
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(doc.empty()) << TOYRING_PREFERENCE_DOC;
    std::vector<std::string_view> keys;
    for (const PreferenceKeys::FixedKey& key : PreferenceKeys::kFixedKeys) {
        keys.push_back(key.text);
    }
    for (const std::string_view suffix :
         {PreferenceKeys::kKirakvaSuffix, PreferenceKeys::kBestTimeSuffix, PreferenceKeys::kOsztalyzatSuffix,
          PreferenceKeys::kAttemptsSuffix, PreferenceKeys::kFinishesSuffix, PreferenceKeys::kFaultsSuffix,
          PreferenceKeys::kRecentSuffix, PreferenceKeys::kCountsSuffix}) {
        keys.push_back(suffix);
    }
    std::vector<std::string> scrollKeys;
    for (const int pieces : PreferenceKeys::kScrollCategories) {
        scrollKeys.push_back(PreferenceKeys::scrollPosKey(pieces));
        scrollKeys.push_back(PreferenceKeys::scrollMentesKey(pieces));
    }
    keys.insert(keys.end(), scrollKeys.begin(), scrollKeys.end());
    for (const std::string_view key : keys) {
        EXPECT_NE(doc.find("`" + std::string(key) + "`"), std::string::npos) << key << " is not in the list";
    }
}

}  // namespace
