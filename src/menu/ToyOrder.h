#pragma once

#include <optional>
#include <string>

struct PlayerData;

// The order in which the result card's "Next toy" walks the catalogue: the next toy of the same
// category, after its last the first toy of the next category that has toys, and after the last
// category the first again.
class ToyOrder {
  public:
    // The toy after `current`; a toy the record does not list is followed by the first toy there is.
    // Nothing when the record lists no toy, or only `current`.
    static std::optional<std::string> next(const PlayerData& record, const std::string& current);
};
