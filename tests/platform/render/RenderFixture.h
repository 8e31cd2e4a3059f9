#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/encoding/Png.h"
#include "support/TestEngine.h"

namespace render_test {

// An engine over an assets folder of the test's own, into which each test writes the few files it is
// about.
class RenderFixture : public ::testing::Test {
  protected:
    RenderFixture() : engine_(assets_.path()) {}

    void write(const std::string& relative, const std::string& text) {
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    void writePicture(const std::string& relative, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
        const auto png = engine::encodePng(width, height, engine::PixelFormat::Rgba8, rgba, engine_->log());
        ASSERT_TRUE(png.has_value());
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }

    // The error lines logged since the last call, joined.
    std::string errors() {
        std::string text;
        for (const auto& line : engine_->log().take()) {
            if (line.level == engine::LogLevel::Error) {
                text += line.text + "\n";
            }
        }
        return text;
    }

    testing_support::TempDir assets_;
    testing_support::TestEngine engine_;
};

}  // namespace render_test
