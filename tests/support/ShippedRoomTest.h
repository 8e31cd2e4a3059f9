#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "support/TestEngine.h"

namespace testing_support {

// The shipped room played through the console, as an outside test would: every game component
// registered, the room loaded and its first frames run. A console command answering an error fails
// the test where it was sent.
class ShippedRoomTest : public ::testing::Test {
  protected:
    explicit ShippedRoomTest(std::uint32_t seed = 1) : engine_(TOYRING_ASSETS, seed), console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 3");
    }

    engine::Json run(const std::string& line) {
        const engine::Json reply = engine::Json::parse(console_.execute(line));
        EXPECT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
        return reply;
    }

    TestEngine engine_;
    Console console_;
};

}  // namespace testing_support
