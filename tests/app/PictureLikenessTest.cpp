/*
 * Paints small pictures in memory and checks how far apart PictureLikeness judges them. The tests
 * go through one helper that reduces both pictures to thumbnails and compares those, and the
 * verdict is whether the result reaches kLeastDifference. No image files are read, so the colours
 * and areas in play are exactly the ones written in the cases.
 */
#include <gtest/gtest.h>

#include "app/PictureLikeness.h"
#include "platform/encoding/Picture.h"

namespace {

struct Square {
    int x, y, size;
    std::uint8_t r, g, b;
};

// A list picture: the room's pale background with coloured squares standing for a toy.
engine::Picture picture(std::initializer_list<Square> squares, int side = 64) {
    engine::Picture p{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * side + x) * 4)];
            px[0] = 237, px[1] = 245, px[2] = 252, px[3] = 255;
            // Later squares paint over earlier ones, so a toy's part must be listed after its
            // body. Bounds are half open: x 24 with size 16 covers columns 24 to 39.
            for (const Square& s : squares) {
                if (x >= s.x && x < s.x + s.size && y >= s.y && y < s.y + s.size) {
                    px[0] = s.r, px[1] = s.g, px[2] = s.b;
                }
            }
        }
    }
    return p;
}

float difference(const engine::Picture& a, const engine::Picture& b) {
    return PictureLikeness::difference(PictureLikeness::of(a), PictureLikeness::of(b));
}

TEST(PictureLikeness, OnlyTheToysCountNotTheBackgroundAroundThem) {
    const engine::Picture red = picture({{24, 24, 16, 220, 40, 40}});
    const Square body{16, 16, 32, 60, 160, 70};
    struct Case {
        const char* name;
        engine::Picture a, b;
        bool apart;
    };
    const Case cases[] = {
        {"the same picture", red, red, false},
        // Small toys on much background: a mean over the whole picture would call them alike.
        {"a small red toy and a small blue one", red, picture({{24, 24, 16, 40, 60, 220}}), true},
        {"one toy with a small part in a slightly other colour", picture({body, {16, 16, 8, 200, 200, 40}}),
         picture({body, {16, 16, 8, 180, 180, 60}}), false},
        {"one toy with a large part in another colour", picture({body, {16, 16, 32, 200, 40, 40}}),
         picture({body}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A difference exactly at the threshold counts as apart.
        EXPECT_EQ(difference(c.a, c.b) >= PictureLikeness::kLeastDifference, c.apart) << difference(c.a, c.b);
        EXPECT_EQ(difference(c.a, c.b), difference(c.b, c.a));
    }
}

TEST(PictureLikeness, APictureSmallerThanTheGridStillFillsEveryCell) {
    // The black square fills columns 0 to 3 of rows 4 to 7, which leaves the first and last pixels
    // as background: red 237 opens the thumbnail and blue 252 closes it.
    const engine::Picture tiny = picture({{0, 4, 4, 0, 0, 0}}, 8);
    const PictureLikeness::Thumbnail cells = PictureLikeness::of(tiny);
    EXPECT_EQ(cells[0], 237.0f);
    EXPECT_EQ(cells.back(), 252.0f);
    EXPECT_GT(difference(tiny, picture({}, 8)), PictureLikeness::kLeastDifference);
}

}  // namespace
