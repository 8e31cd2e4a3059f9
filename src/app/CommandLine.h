#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// The options of the toyring command.
struct CommandLine {
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::uint32_t> seed;
    bool headless = false;
    bool console = false;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<int> frames;
    // The window's size in pixels (headless: the screen the interface is laid out for).
    std::optional<glm::ivec2> size;
    // --graphics detailed|simple: true for detailed; none keeps the player's stored choice.
    std::optional<bool> detailedGraphics;
    bool check = false;  // validate the assets and quit
    struct PictureRequest {
        std::string toy;
        std::string file;
    };
    std::optional<PictureRequest> renderPicture;
    // Write the player's progress to this file, or merge it in from one, and quit (no window).
    std::optional<std::string> exportFile;
    std::optional<std::string> importFile;
    // Start with this toy in the room and the menu closed; a preview also loads it again whenever its
    // files change and lets the camera orbit it (window only).
    std::optional<std::string> toy;
    bool preview = false;
    bool help = false;
    bool version = false;

    // --assets, or the installed assets, or the assets copied beside the build; a preview run from a
    // build of a checkout reads the checkout's own.
    std::filesystem::path assetsRoot() const;

    // Null error on success; otherwise what was wrong, for the usage message.
    static CommandLine parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();

    // The largest width or height --size takes: more than any display, and within what GL draws into.
    static constexpr int kLargestSide = 16384;
};
