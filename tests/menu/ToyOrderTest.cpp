#include <gtest/gtest.h>

#include "data/PlayerData.h"
#include "menu/ToyOrder.h"

namespace {

// Two toys of three pieces, none of five, one of seven, none of ten, two of thirteen.
PlayerData record() {
    PlayerData r;
    r.ThreePrefab_name = {"elephant", "duck"};
    r.SevenPrefab_name = {"robot"};
    r.ThirteenPrefab_name = {"castle", "ship"};
    return r;
}

TEST(ToyOrder, WalksACategoryThenTheNextThatHasToysAndRoundAgain) {
    const struct {
        const char* current;
        const char* next;
    } cases[] = {
        {"elephant", "duck"},  // within its category
        {"duck", "robot"},     // past the empty five-piece category
        {"robot", "castle"},   // past the empty ten-piece one
        {"ship", "elephant"},  // after the very last, the first again
        {"gone", "elephant"},  // a toy the record no longer lists
        {"", "elephant"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToyOrder::next(record(), c.current), std::optional<std::string>(c.next)) << c.current;
    }
}

TEST(ToyOrder, HasNothingToOfferWithoutAnotherToy) {
    EXPECT_EQ(ToyOrder::next(PlayerData{}, "elephant"), std::nullopt);
    PlayerData one;
    one.FivePrefab_name = {"car"};
    EXPECT_EQ(ToyOrder::next(one, "car"), std::nullopt);
    EXPECT_EQ(ToyOrder::next(one, "elephant"), std::optional<std::string>("car"));
}

}  // namespace
