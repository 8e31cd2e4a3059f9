#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/PreferenceKeys.h"

namespace {

// Stores already written by players hold these exact texts; a key that changes spelling loses what
// is stored under it, so each one is pinned here.
TEST(PreferenceKeys, EveryKeyKeepsItsStoredSpelling) {
    const std::pair<std::string, const char*> keys[] = {
        {std::string(PreferenceKeys::kHash), "HASH"},
        {std::string(PreferenceKeys::kNoHash), "NO_HASH_GENERATED"},
        {std::string(PreferenceKeys::kToys), "toys"},
        {std::string(PreferenceKeys::kLanguage), "language"},
        {std::string(PreferenceKeys::kPadloColor), "padloColor"},
        {std::string(PreferenceKeys::kSkymat), "skymat"},
        {std::string(PreferenceKeys::kBackgroundcolor), "Backgroundcolor"},
        {std::string(PreferenceKeys::kGuiColor), "GuiColor"},
        {std::string(PreferenceKeys::kSave), "Save"},
        {std::string(PreferenceKeys::kPendingHash), "HASH_PENDING"},
        {std::string(PreferenceKeys::kDeviceId), "deviceId"},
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
