/*
 * Gives the 3D scene a size from the window's pixel density and a quality step that frame times
 * move. Reported frames are counted until a window is full, then judged as a whole, and both
 * counts start again. Sizing only reads the step, so a change shows at the next size asked for.
 */
#include "platform/backends/SceneResolution.h"

#include <algorithm>

namespace engine {

glm::ivec2 SceneResolution::sceneSize(glm::ivec2 pixels, glm::ivec2 points) const {
    if (pixels.x <= 0 || pixels.y <= 0 || points.x <= 0 || points.y <= 0) {
        return pixels;
    }
    const float pixelsPerPoint = static_cast<float>(pixels.x) / static_cast<float>(points.x);
    // With 1170 pixels over 390 points there are 3 to a point, so the top step gives 2/3: 780
    // pixels.
    const float share = std::min(1.0f, kMostPixelsPerPoint / pixelsPerPoint) * kSteps[step_];
    if (share >= 1.0f) {
        return pixels;
    }
    return glm::max(glm::ivec2(glm::round(glm::vec2(pixels) * share)), glm::ivec2(1));
}

void SceneResolution::frameTook(double seconds, double budget) {
    if (!adaptive_ || seconds > kStall || budget <= 0.0) {
        return;
    }
    ++frames_;
    if (seconds > kLate * budget) {
        ++misses_;
    }
    if (frames_ == kWindow) {
        judgeWindow();
        frames_ = misses_ = 0;
    }
}

void SceneResolution::judgeWindow() {
    const bool inTrial = trialWindows_ > 0;
    trialWindows_ = std::max(trialWindows_ - 1, 0);
    if (misses_ >= kMissesToStepDown) {
        // A step up taken back: that step is out of reach for longer each time.
        if (inTrial) {
            calmNeeded_ = std::min(calmNeeded_ * 2, kMostCalmWindows);
        }
        calmWindows_ = trialWindows_ = 0;
        step_ = std::min(step_ + 1, static_cast<int>(kSteps.size()) - 1);
        return;
    }
    if (misses_ > kMostMissesWhenCalm) {
        calmWindows_ = 0;
        return;
    }
    // The count was lowered above, so zero here means the trial's last window has just passed
    // calmly.
    if (inTrial && trialWindows_ == 0) {
        calmNeeded_ = std::max(calmNeeded_ / 2, kFirstCalmWindows);  // the trial held
    }
    if (step_ == 0 || ++calmWindows_ < calmNeeded_) {
        return;
    }
    calmWindows_ = 0;
    trialWindows_ = kTrialWindows;
    --step_;
}

}  // namespace engine
