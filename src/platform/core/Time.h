#pragma once

namespace engine {

// The frame clock as components read it. Game time is the sum of frame times; real time is the wall
// clock since start-up, which the headless backend advances with game time.
struct Time {
    float deltaTime = 0.0f;  // seconds of the current frame
    float time = 0.0f;       // game seconds since start-up, at the start of the current frame
    float realtimeSinceStartup = 0.0f;
    float fixedDeltaTime = 0.02f;  // physics step length
    int targetFrameRate = 60;      // requested by the game; the window backend paces to it
    long frameCount = 0;
};

}  // namespace engine
