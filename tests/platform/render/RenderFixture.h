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

    struct RefusedLoad {
        std::string lastLine;  // the last line the load logged
        bool leftNothing;      // no object of the scene stands after the next frame
    };

    // Loads a one-object scene holding `component` into an engine of its own, so that every case is
    // read from its file anew (the engine caches what it parsed).
    RefusedLoad loadAlone(const std::string& objectName, const std::string& component) {
        assets_.write("scenes/Bad.json", R"({"objects": [{"name": ")" + objectName + R"(", "components": [)" +
                                             component + "]}]}");
        testing_support::TestEngine fresh(assets_.path());
        fresh->loadScene("Bad");
        RefusedLoad result{"", false};
        for (const auto& line : fresh->log().take()) {
            result.lastLine = line.text;
        }
        fresh.step();
        result.leftNothing = fresh->roots().empty();
        return result;
    }

    testing_support::TempDir assets_;
    testing_support::TestEngine engine_;
};

}  // namespace render_test
