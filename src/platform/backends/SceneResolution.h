#pragma once

#include <array>

#include <glm/glm.hpp>

namespace engine {

// How many pixels the 3D scene is drawn in, while the interface over it keeps every pixel of the
// window. A phone's screen has three or more pixels to each point (a CSS pixel in a browser), more than
// the eye tells apart in a moving scene and more than a weak phone's GPU draws in a frame: the scene
// takes at most kMostPixelsPerPoint pixels to a point, and the window shows it enlarged.
//
// Adaptive, it also steps down through kSteps when frames miss their budget and back up when there is
// room. A frame's interval is all that shows what a frame costs (a browser draws on its own time), and
// while every frame is on time it says nothing of how much room is left, so a step up is a trial: after
// a calm spell at one step it goes one up; a step up that has to be taken back within the trial makes
// the next calm spell twice as long, and one that holds halves it again, so that a scene that fits only
// at the lower step does not flicker between the two. Frames are judged in windows of kWindow, so a single
// slow frame (a toy loaded, the browser's own work) moves nothing, and an interval longer than kStall (a
// hidden page, a stall) is no frame at all.
class SceneResolution {
  public:
    static constexpr float kMostPixelsPerPoint = 2.0f;
    // Of the most pixels per side, from the top; the lowest still keeps a phone's scene at a pixel a point.
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr int kWindow = 30;
    // A frame misses its budget when it shows more than half a frame late: with the display's frames at
    // the budget, that is a frame that waited for the next one.
    static constexpr double kLate = 1.5;
    // Two late frames in a window step down: a step that let a tenth of the window miss would hold up
    // to a tenth of the frames late for good, and with the misses of the trials above it more than
    // that, a whole frame in every ten or worse.
    static constexpr int kMissesToStepDown = 2;
    static constexpr int kMostMissesWhenCalm = 0;
    // Every failed trial above costs a window of late frames, so the first calm spell is four seconds.
    static constexpr int kFirstCalmWindows = 8;
    static constexpr int kMostCalmWindows = 64;
    static constexpr int kTrialWindows = 8;
    static constexpr double kStall = 0.25;

    // Not adaptive, it stays at the top step.
    explicit SceneResolution(bool adaptive = false) : adaptive_(adaptive) {}

    // The scene's size for a window of `pixels` that shows `points`: the window's own size unless it has
    // more than kMostPixelsPerPoint to a point or the step is below the top.
    glm::ivec2 sceneSize(glm::ivec2 pixels, glm::ivec2 points) const;
    // One frame took `seconds` since the one before; the game wants one every `budget` seconds.
    void frameTook(double seconds, double budget);

    int step() const { return step_; }

  private:
    void judgeWindow();

    bool adaptive_;
    int step_ = 0;
    int frames_ = 0;  // of the window being judged
    int misses_ = 0;
    int calmWindows_ = 0;
    int calmNeeded_ = kFirstCalmWindows;
    int trialWindows_ = 0;  // left of the trial of the last step up; 0 when none runs
};

}  // namespace engine
