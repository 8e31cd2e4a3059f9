#pragma once

#include <filesystem>
#include <string>

struct CommandLine;

// Renders a toy's list picture with the game's own drawing: the assembled toy alone, lit by the room's
// sun, on a plain background, in a window of the picture's size. Next to the picture it writes the
// record of the toy it shows (see ToyDigest).
class ToyPicture {
  public:
    // Square, in pixels: the list button shows 180 units of the 2732 × 2048 reference screen, and a
    // picture is never smaller than 256 so that it stays sharp on a large tablet.
    static constexpr int kSize = 256;

    // The assets and the data folder come from the command line. 0 on success; otherwise the reason is
    // on standard error and the result is the exit status of the command.
    static int render(const CommandLine& line, const std::string& toy, const std::filesystem::path& file);
};
