// Bakes the game's font into the picture of glyphs it draws with, once at build time, so that a start-up
// reads the picture instead of rasterising every glyph again:
//
//   toyring_font_bake FONT.ttf OUT.atlas

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backends/FontAtlas.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: toyring_font_bake FONT.ttf OUT.atlas\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto atlas = engine::FontAtlas::bake(std::move(ttf), argv[1], error);
    if (!atlas) {
        std::fprintf(stderr, "toyring_font_bake: %s: %s\n", argv[1], in ? error.c_str() : "cannot be read");
        return 1;
    }
    const std::vector<std::uint8_t> baked = atlas->baked();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(baked.data()), static_cast<std::streamsize>(baked.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "toyring_font_bake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
