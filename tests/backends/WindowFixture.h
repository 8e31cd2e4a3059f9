#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "platform/backends/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/encoding/Picture.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

// A game window of a fixed size without edge smoothing, so that colours can be compared exactly, and an
// engine on the build's assets (which hold the font). Run by ctest it draws with Mesa through SDL's
// offscreen driver (EGL, no X server); run by hand it picks that driver too unless SDL_VIDEODRIVER
// says otherwise (x11 under Xvfb works the same).
class WindowTest : public testing::Test {
  protected:
    static constexpr glm::ivec2 kSize{640, 480};

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::WindowOptions options;
        options.size = windowSize();
        options.multisamples = 0;
        options.vsync = false;
        engine::Log log;
        window = engine::GameWindow::open(options, log);
        ASSERT_TRUE(window) << (log.pending().empty() ? "" : log.pending().back().text);
        engine = std::make_unique<testing_support::TestEngine>(assets());
        ASSERT_TRUE(engine::connect(*window, **engine));
        ASSERT_EQ(window->size(), windowSize());
    }

    // The size the window opens at; the tests that use kSize keep this one.
    virtual glm::ivec2 windowSize() const { return kSize; }

    // The build's copy of the assets, which holds the font.
    virtual std::filesystem::path assets() const { return TOYRING_BUILD_ASSETS; }

    void TearDown() override {
        engine.reset();  // before the window: it holds the sound device
        window.reset();
    }

    engine::Engine& game() { return **engine; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->frame(1.0f / 60.0f);
        }
    }

    engine::Picture capture() {
        std::optional<engine::Picture> picture = window->capture();
        EXPECT_TRUE(picture);
        return picture.value_or(engine::Picture{});
    }

    // The colour at a point of the screen, counted from the bottom left as touches are.
    static glm::ivec3 pixel(const engine::Picture& picture, glm::vec2 at) {
        const int x = std::clamp(static_cast<int>(at.x), 0, picture.width - 1);
        const int y = std::clamp(picture.height - 1 - static_cast<int>(at.y), 0, picture.height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }

    static glm::ivec3 bytes(engine::Color c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

    static bool near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
        const glm::ivec3 d = glm::abs(a - b);
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    }

    // Where a world point shows on the screen, from the bottom left.
    glm::vec2 project(glm::vec3 world) {
        const engine::Camera* camera = game().find<engine::Camera>();
        const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
        const glm::vec4 clip =
            camera->projectionMatrix(aspect) * camera->viewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return (ndc * 0.5f + 0.5f) * glm::vec2(kSize);
    }

    // Pushes a finger event at a screen point (from the bottom left), as a touch screen would send it.
    static void pushFinger(Uint32 type, glm::vec2 at, SDL_TouchID device = 1, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(kSize.x);
        e.tfinger.y = 1.0f - at.y / static_cast<float>(kSize.y);
        SDL_PushEvent(&e);
    }

    static void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<testing_support::TestEngine> engine;
};

// The game's room in the window, run past its loading for settleFrames() frames.
class RoomWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        registerGameComponents(game().registry());
        ASSERT_TRUE(game().loadScene("Menu"));
        frames(settleFrames());
    }

    virtual int settleFrames() const { return 5; }
};
