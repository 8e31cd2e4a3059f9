#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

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

}  // namespace
