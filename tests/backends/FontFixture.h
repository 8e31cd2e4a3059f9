#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/FontAtlas.h"

// The game's font as the build copies it, baked once for all the tests of a program.
inline std::vector<std::uint8_t> fontBytes() {
    std::ifstream file(TOYRING_BUILD_ASSETS "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline const engine::FontAtlas& gameFont() {
    static const std::shared_ptr<engine::FontAtlas> font = [] {
        std::string error;
        auto atlas = engine::FontAtlas::bake(fontBytes(), "fonts/DejaVuSans.ttf", error);
        if (!atlas) {
            throw std::runtime_error("the font does not bake: " + error);
        }
        return atlas;
    }();
    return *font;
}
