#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/backends/SceneResolution.h"

namespace {

using engine::SceneResolution;

constexpr double kBudget = 1.0 / 60.0;
constexpr double kOnTime = kBudget;
constexpr double kMissed = 2.0 * kBudget;
const glm::ivec2 kPhonePixels(1170, 2532);
const glm::ivec2 kPhonePoints(390, 844);

// Runs `frames` frames, each taking what `interval` says for the step it is drawn at, and gives the
// step of every frame.
std::vector<int> play(SceneResolution& resolution, int frames, const std::function<double(int)>& interval) {
    std::vector<int> steps;
    for (int i = 0; i < frames; ++i) {
        steps.push_back(resolution.step());
        resolution.frameTook(interval(resolution.step()), kBudget);
    }
    return steps;
}

std::vector<int> play(SceneResolution& resolution, int frames, double interval) {
    return play(resolution, frames, [interval](int) { return interval; });
}

// The frames at which the step went up.
std::vector<int> stepsUp(const std::vector<int>& steps) {
    std::vector<int> at;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i] < steps[i - 1]) {
            at.push_back(static_cast<int>(i));
        }
    }
    return at;
}

struct SizeCase {
    std::string name;
    glm::ivec2 pixels;
    glm::ivec2 points;
    glm::ivec2 scene;
};

class SceneSizeCases : public testing::TestWithParam<SizeCase> {};

TEST_P(SceneSizeCases, TakesAtMostTwoPixelsAPoint) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(SceneResolution().sceneSize(c.pixels, c.points), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SceneSizeCases,
    testing::Values(SizeCase{"PhoneAtThreeIsDrawnAtTwo", kPhonePixels, kPhonePoints, {780, 1688}},
                    SizeCase{"FourPixelsAPointHalved", {1560, 3376}, kPhonePoints, {780, 1688}},
                    SizeCase{"TwoAndAHalfRoundsToWholePixels", {1001, 751}, {400, 300}, {800, 600}},
                    SizeCase{"TwoPixelsAPointKeepsEveryPixel", {1600, 1200}, {800, 600}, {1600, 1200}},
                    SizeCase{"DesktopWindowKeepsEveryPixel", {1280, 960}, {1280, 960}, {1280, 960}},
                    SizeCase{"NoPointsYetKeepsThePixels", {640, 480}, {0, 0}, {640, 480}}),
    [](const testing::TestParamInfo<SizeCase>& p) { return p.param.name; });

TEST(SceneResolution, StaysAtTheTopWhenNotAdaptive) {
    SceneResolution resolution;
    play(resolution, 600, kMissed);
    EXPECT_EQ(resolution.step(), 0);
    EXPECT_EQ(resolution.sceneSize(kPhonePixels, kPhonePoints), glm::ivec2(780, 1688));
}

TEST(SceneResolution, StepsDownOnlyWhenAWindowMissesEnoughFrames) {
    const int window = SceneResolution::kWindow;
    const int enough = SceneResolution::kMissesToStepDown;
    // The misses of one window, the rest on time: one fewer than enough moves nothing.
    for (const int misses : {enough - 1, enough}) {
        SCOPED_TRACE(std::to_string(misses) + " misses");
        SceneResolution resolution(true);
        play(resolution, window,
             [&, frame = 0](int) mutable { return frame++ < misses ? kMissed : kOnTime; });
        EXPECT_EQ(resolution.step(), misses >= enough ? 1 : 0);
    }
    // A whole window of missed frames is judged at its end, not before.
    SceneResolution resolution(true);
    play(resolution, window - 1, kMissed);
    EXPECT_EQ(resolution.step(), 0);
    play(resolution, 1, kMissed);
    EXPECT_EQ(resolution.step(), 1);
    // Frames late by less than half a frame are on time.
    play(resolution, window, 1.4 * kBudget);
    EXPECT_EQ(resolution.step(), 1);
}

TEST(SceneResolution, StallsAreNoFrames) {
    SceneResolution resolution(true);
    play(resolution, 10 * SceneResolution::kWindow, 0.5);
    EXPECT_EQ(resolution.step(), 0);
}

TEST(SceneResolution, GoesNoLowerThanTheLowestStep) {
    SceneResolution resolution(true);
    play(resolution, 20 * SceneResolution::kWindow, kMissed);
    const int lowest = static_cast<int>(SceneResolution::kSteps.size()) - 1;
    EXPECT_EQ(resolution.step(), lowest);
    // A phone's scene keeps a pixel a point.
    EXPECT_EQ(resolution.sceneSize(kPhonePixels, kPhonePoints), kPhonePoints);
}

TEST(SceneResolution, ClimbsBackStepByStepAfterCalmSpells) {
    SceneResolution resolution(true);
    play(resolution, 3 * SceneResolution::kWindow, kMissed);
    ASSERT_EQ(resolution.step(), 3);
    const std::vector<int> steps = play(resolution, 100 * SceneResolution::kWindow, kOnTime);
    const std::vector<int> up = stepsUp(steps);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0], SceneResolution::kFirstCalmWindows * SceneResolution::kWindow);
    for (std::size_t i = 1; i < up.size(); ++i) {
        EXPECT_GE(up[i] - up[i - 1], SceneResolution::kFirstCalmWindows * SceneResolution::kWindow);
    }
    EXPECT_EQ(resolution.step(), 0);
}

// The top step misses its frames and the next one holds: the scene tries the top again, each time
// after a calm spell twice as long, and spends nearly all its frames at the step that holds.
TEST(SceneResolution, DoesNotFlickerBetweenAStepThatHoldsAndOneThatDoesNot) {
    SceneResolution resolution(true);
    const int frames = 400 * SceneResolution::kWindow;  // over three minutes at 60 frames a second
    const std::vector<int> steps =
        play(resolution, frames, [](int step) { return step == 0 ? kMissed : kOnTime; });
    const std::vector<int> up = stepsUp(steps);
    ASSERT_GE(up.size(), 3u);
    for (std::size_t i = 2; i < up.size(); ++i) {
        const int gap = up[i] - up[i - 1];
        const int before = up[i - 1] - up[i - 2];
        EXPECT_TRUE(gap >= 2 * before - 2 * SceneResolution::kWindow ||
                    gap >= SceneResolution::kMostCalmWindows * SceneResolution::kWindow)
            << "step up " << i << " came " << gap << " frames after the one before, which came " << before
            << " after its own";
    }
    const auto atTop = std::count(steps.begin(), steps.end(), 0);
    EXPECT_LT(atTop, frames / 20);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](int s) { return s > 1; }), 0);
}

// Once frames have room again, a scene that had been held below the top gets there.
TEST(SceneResolution, ReachesTheTopOnceThereIsRoom) {
    SceneResolution resolution(true);
    play(resolution, 200 * SceneResolution::kWindow, [](int step) { return step == 0 ? kMissed : kOnTime; });
    play(resolution, 200 * SceneResolution::kWindow, kOnTime);
    EXPECT_EQ(resolution.step(), 0);
}

}  // namespace
