#include "data/PreferenceKeys.h"

namespace {

std::string joined(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix).append(suffix);
    return key;
}

}  // namespace

std::string PreferenceKeys::scrollPosKey(int pieceCount) {
    return "Toys" + std::to_string(pieceCount) + "_scrollpos";
}

std::string PreferenceKeys::scrollMentesKey(int pieceCount) {
    return "Toys" + std::to_string(pieceCount) + "_scrollmentes";
}

// Nothing goes between the save name and the suffix: "elephant" + "bestTime" is "elephantbestTime".
std::string PreferenceKeys::kirakvaKey(std::string_view saveName) {
    return joined(saveName, "kirakva");
}

std::string PreferenceKeys::bestTimeKey(std::string_view saveName) {
    return joined(saveName, "bestTime");
}

std::string PreferenceKeys::osztalyzatKey(std::string_view saveName) {
    return joined(saveName, "osztalyzat");
}

std::string PreferenceKeys::attemptsKey(std::string_view saveName) {
    return joined(saveName, "attempts");
}

std::string PreferenceKeys::finishesKey(std::string_view saveName) {
    return joined(saveName, "finishes");
}

std::string PreferenceKeys::faultsKey(std::string_view saveName) {
    return joined(saveName, "faults");
}

std::string PreferenceKeys::recentKey(std::string_view saveName) {
    return joined(saveName, "recent");
}
