#include "data/PreferenceKeys.h"

namespace {

std::string joined(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix).append(suffix);
    return key;
}

// A suffix missing from the table makes its keys no progress at all: they would be left out of an
// export and refused in an import.
struct PerToySuffix {
    std::string_view suffix;
    PreferenceKeys::Kind kind;
};

// Every per-toy key: the save name, then one of these.
constexpr PerToySuffix kPerToySuffixes[] = {
    {PreferenceKeys::kKirakvaSuffix, PreferenceKeys::Kind::Text},
    {PreferenceKeys::kBestTimeSuffix, PreferenceKeys::Kind::Float},
    {PreferenceKeys::kOsztalyzatSuffix, PreferenceKeys::Kind::Text},
    {PreferenceKeys::kAttemptsSuffix, PreferenceKeys::Kind::Int},
    {PreferenceKeys::kFinishesSuffix, PreferenceKeys::Kind::Int},
    {PreferenceKeys::kFaultsSuffix, PreferenceKeys::Kind::Int},
    {PreferenceKeys::kRecentSuffix, PreferenceKeys::Kind::Text},
    {PreferenceKeys::kCountsSuffix, PreferenceKeys::Kind::Text},
};

}  // namespace

// Both parts are views: the save name points into the caller's key, which must outlive it. The key
// has to be longer than the suffix, so a bare "bestTime" is no toy's key. No suffix in the table
// ends with another, so their order does not matter.
std::optional<std::pair<std::string_view, std::string_view>> PreferenceKeys::splitPerToyKey(
    std::string_view key) {
    for (const PerToySuffix& s : kPerToySuffixes) {
        if (key.size() > s.suffix.size() && key.ends_with(s.suffix)) {
            return std::pair{key.substr(0, key.size() - s.suffix.size()), s.suffix};
        }
    }
    return std::nullopt;
}

std::optional<PreferenceKeys::Kind> PreferenceKeys::progressKind(std::string_view key) {
    for (const FixedKey& fixed : kFixedKeys) {
        if (key == fixed.text) {
            return fixed.reach == Reach::Progress ? std::optional(fixed.kind) : std::nullopt;
        }
    }
    for (const int pieces : kScrollCategories) {
        if (key == scrollPosKey(pieces)) {
            return Kind::Float;
        }
        if (key == scrollMentesKey(pieces)) {
            return Kind::Int;
        }
    }
    if (const auto perToy = splitPerToyKey(key)) {
        for (const PerToySuffix& s : kPerToySuffixes) {
            if (perToy->second == s.suffix) {
                return s.kind;
            }
        }
    }
    return std::nullopt;
}

std::string PreferenceKeys::scrollPosKey(int pieceCount) {
    return "Toys" + std::to_string(pieceCount) + "_scrollpos";
}

std::string PreferenceKeys::scrollMentesKey(int pieceCount) {
    return "Toys" + std::to_string(pieceCount) + "_scrollmentes";
}

// Nothing goes between the save name and the suffix: "elephant" + "bestTime" is "elephantbestTime".
std::string PreferenceKeys::kirakvaKey(std::string_view saveName) {
    return joined(saveName, kKirakvaSuffix);
}

std::string PreferenceKeys::bestTimeKey(std::string_view saveName) {
    return joined(saveName, kBestTimeSuffix);
}

std::string PreferenceKeys::osztalyzatKey(std::string_view saveName) {
    return joined(saveName, kOsztalyzatSuffix);
}

std::string PreferenceKeys::attemptsKey(std::string_view saveName) {
    return joined(saveName, kAttemptsSuffix);
}

std::string PreferenceKeys::finishesKey(std::string_view saveName) {
    return joined(saveName, kFinishesSuffix);
}

std::string PreferenceKeys::faultsKey(std::string_view saveName) {
    return joined(saveName, kFaultsSuffix);
}

std::string PreferenceKeys::recentKey(std::string_view saveName) {
    return joined(saveName, kRecentSuffix);
}

std::string PreferenceKeys::countsKey(std::string_view saveName) {
    return joined(saveName, kCountsSuffix);
}
