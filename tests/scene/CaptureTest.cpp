#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/encoding/Base64.h"
#include "platform/encoding/Picture.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "platform/ui/Label.h"
#include "scene/Fps_Counter.h"
#include "scene/PicRenderTexture.h"
#include "scene/ScreenCapture.h"

using scene_testing::SceneFixture;

namespace {

// A frame `w` × `h`: red at its top-left corner, blue at its bottom-left one (squares of up to 4 pixels a
// side, so that they survive being scaled down), grey elsewhere.
engine::Picture frame(int w, int h) {
    engine::Picture p{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 128)};
    auto put = [&p](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::size_t i = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4;
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    };
    const int mark = std::min({4, w, h / 2});
    for (int y = 0; y < mark; ++y) {
        for (int x = 0; x < mark; ++x) {
            put(x, y, 255, 0, 0);
            put(x, h - 1 - y, 0, 0, 255);
        }
    }
    return p;
}

// A capture component on a room whose read-back gives `screen` and whose native part is recorded.
struct CaptureRoom : SceneFixture {
    explicit CaptureRoom(glm::ivec2 screen = {2732, 2048}) {
        engine().files().setAppDataDir(testEngine().dataDir() / "app");
        capture().setReadBack([this, screen] {
            ++reads;
            return std::optional<engine::Picture>(frame(screen.x, screen.y));
        });
        capture().setCreateImageItem([this](const std::string& base64) {
            handed.push_back(base64);
            return nativeWorks;
        });
        pic = &object("Capture").addComponent<PicRenderTexture>();
    }
    ScreenCapture& capture() { return engine().service<ScreenCapture>(); }
    std::optional<engine::Picture> written() {
        return engine::loadPictureFile(pic->outputPath(), engine().log());
    }

    PicRenderTexture* pic;
    int reads = 0;
    std::vector<std::string> handed;
    bool nativeWorks = true;
};

TEST(PicRenderTexture, ARequestMakesOnePictureHandedOverAndWrittenToTheFixedFile) {
    CaptureRoom room;
    room.step();
    room.pic->save_picture = true;
    room.step();
    EXPECT_FALSE(room.pic->save_picture);
    ASSERT_EQ(room.handed.size(), 1u);
    EXPECT_EQ(room.pic->outputPath(),
              room.testEngine().dataDir() / "app" / "MyScripts/SaveTexture/Images/SavedScreen.png");
    // The native part gets exactly the bytes of the file, as base64.
    const auto bytes = room.engine().files().readBytes(room.pic->outputPath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::base64Decode(room.handed[0]), *bytes);
    const auto png = room.written();
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 2732);
    EXPECT_EQ(png->height, 2048);
    EXPECT_EQ(png->rgba[0], 255);  // the frame's top-left pixel, copied, with no alpha of its own

    // A second request in the same life is ignored.
    room.pic->save_picture = true;
    room.step(2);
    EXPECT_EQ(room.handed.size(), 1u);
    EXPECT_EQ(room.reads, 1);
}

TEST(PicRenderTexture, ARequestSetBeforeTheSceneStartsIsDropped) {
    CaptureRoom room;
    room.pic->save_picture = true;
    room.step(3);
    EXPECT_FALSE(room.pic->save_picture);
    EXPECT_EQ(room.reads, 0);
    EXPECT_FALSE(room.engine().files().exists(room.pic->outputPath()));
}

TEST(PicRenderTexture, AScreenOfAnyShapeFillsThePictureCentredWithTheBackgroundBeside) {
    // Where the frame lands in the 2732 x 2048 picture: scaled as far as its shape allows, centred.
    const struct {
        glm::ivec2 screen;
        int left, top, width, height;
    } cases[] = {
        {{2732, 2048}, 0, 0, 2732, 2048},   // the reference screen, taken as it is
        {{921, 691}, 1, 0, 2730, 2048},     // the offscreen window: a column of background either side
        {{100, 50}, 0, 341, 2732, 1366},    // wider: bars above and below
        {{50, 100}, 854, 0, 1024, 2048},    // taller: bars left and right
        {{3000, 2200}, 0, 22, 2732, 2003},  // larger: scaled down, not cut
    };
    const glm::ivec3 sky{51, 102, 204};
    const glm::ivec3 red{255, 0, 0};
    const glm::ivec3 blue{0, 0, 255};
    const glm::ivec3 grey{128, 128, 128};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        CaptureRoom room(c.screen);
        room.object("Camera").addComponent<engine::Camera>().backgroundColor =
            engine::Color(glm::vec3(sky) / 255.0f, 1.0f);
        const auto picture = PicRenderTexture::toTexture2D(room.engine(), nullptr);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, 2732);
        ASSERT_EQ(picture->height, 2048);
        ASSERT_EQ(picture->rgb.size(), 2732u * 2048u * 3u);
        const auto at = [&picture](int x, int y) {
            const std::size_t i = (std::size_t(y) * 2732 + std::size_t(x)) * 3;
            return glm::ivec3(picture->rgb[i], picture->rgb[i + 1], picture->rgb[i + 2]);
        };
        const auto near = [](glm::ivec3 a, glm::ivec3 b) {
            return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(16)));
        };
        const int right = c.left + c.width - 1;
        const int bottom = c.top + c.height - 1;
        // The frame's marked corners stay its corners: red at the top left, blue at the bottom left.
        EXPECT_TRUE(near(at(c.left, c.top), red));
        EXPECT_TRUE(near(at(c.left, bottom), blue));
        EXPECT_EQ(at(right, c.top), grey);
        EXPECT_EQ(at(right, bottom), grey);
        EXPECT_EQ(at(c.left + c.width / 2, c.top + c.height / 2), grey);
        // Beside it, the room's background: no black corner, no frame cut off.
        if (c.left > 0) {
            EXPECT_EQ(at(c.left - 1, c.top + c.height / 2), sky);
            EXPECT_EQ(at(right + 1, c.top + c.height / 2), sky);
        }
        if (c.top > 0) {
            EXPECT_EQ(at(c.left + c.width / 2, c.top - 1), sky);
            EXPECT_EQ(at(c.left + c.width / 2, bottom + 1), sky);
            EXPECT_EQ(at(0, 0), sky);
            EXPECT_EQ(at(2731, 2047), sky);
        }
    }
}

TEST(PicRenderTexture, AFailedCaptureWritesNothingAndTriesAgainNextFrame) {
    CaptureRoom room;
    room.nativeWorks = false;
    room.step();
    room.pic->save_picture = true;
    room.step(2);
    EXPECT_TRUE(room.pic->save_picture);
    EXPECT_EQ(room.handed.size(), 2u);
    EXPECT_FALSE(room.engine().files().exists(room.pic->outputPath()));
    EXPECT_TRUE(room.loggedError("CreateImageItem failed"));

    room.nativeWorks = true;
    room.step();
    EXPECT_FALSE(room.pic->save_picture);
    EXPECT_TRUE(room.engine().files().exists(room.pic->outputPath()));
}

TEST(PicRenderTexture, WithNothingToReadBackTheRequestStaysAndIsLoggedOnce) {
    SceneFixture room;
    room.engine().files().setAppDataDir(room.testEngine().dataDir() / "app");
    auto& pic = room.object("Capture").addComponent<PicRenderTexture>();
    room.step();
    pic.save_picture = true;
    room.step(3);
    EXPECT_TRUE(pic.save_picture);
    int errors = 0;
    for (const auto& line : room.engine().log().take()) {
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(room.engine().files().exists(pic.outputPath()));
}

TEST(ScreenCapture, WithoutTheNativePartTheStandInLogsAndAccepts) {
    SceneFixture room;
    EXPECT_TRUE(room.engine().service<ScreenCapture>().createImageItem("AAAA"));
    const auto lines = room.engine().log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("CreateImageItem"), std::string::npos);
    EXPECT_FALSE(room.engine().service<ScreenCapture>().readRenderTarget());
}

// A counter on a label. Frames of 0.0175 s never end exactly on a period's end: the first period
// (which holds the start frame) ends in the 30th frame, the second in the 59th.
constexpr float kFrame = 0.0175f;

struct Counter : SceneFixture {
    engine::Label* label;
    Counter() {
        engine::Object& o = object("Fps");
        label = &o.addComponent<engine::Label>();
        o.addComponent<Fps_Counter>();
    }
};

TEST(Fps_Counter, ShowsFramesPerHalfSecondPeriodAndAsksForSixty) {
    Counter c;
    c.engine().time().targetFrameRate = 30;
    c.step(29, kFrame);
    EXPECT_EQ(c.engine().time().targetFrameRate, 60);
    EXPECT_EQ(c.label->text(), "");
    c.step(1, kFrame);  // 30 frames counted
    EXPECT_EQ(c.label->text(), "Fps: 60");
    c.step(28, kFrame);
    EXPECT_EQ(c.label->text(), "Fps: 60");
    c.step(1, kFrame);  // 29 frames counted
    EXPECT_EQ(c.label->text(), "Fps: 58");
}

// The word before the count is the player's language, and a language chosen later shows at once,
// before the next period ends.
TEST(Fps_Counter, TheWordBeforeTheCountFollowsTheLanguage) {
    Counter c;
    auto& language = c.engine().service<engine::Localization>();
    language.setLanguage("de");
    c.step(30, kFrame);
    EXPECT_EQ(c.label->text(), "Bilder/s: 60");
    language.setLanguage("hu");
    EXPECT_EQ(c.label->text(), "Kép/mp: 60");
}

TEST(Fps_Counter, AfterAPausePeriodsCatchUpOneFrameAtATime) {
    Counter c;
    c.step(30, kFrame);
    ASSERT_EQ(c.label->text(), "Fps: 60");
    c.step(1, 2.0f);  // a stall of two seconds
    EXPECT_EQ(c.label->text(), "Fps: 2");
    // The periods end half a second after one another, not after now: three more are overdue.
    for (int i = 0; i < 3; ++i) {
        c.label->setText("");
        c.step(1, 0.001f);
        EXPECT_EQ(c.label->text(), "Fps: 2") << i;
    }
    c.label->setText("");
    c.step(1, 0.001f);
    EXPECT_EQ(c.label->text(), "");
}

}  // namespace
