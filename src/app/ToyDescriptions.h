#pragma once

#include <filesystem>
#include <string>

// The descriptions in a checkout's tools/toys/ from which the toy models and their materials are
// made. A mistake the checker finds in a made file is mended in the description, so the checker's
// line names it, and the piece, where it can tell.
class ToyDescriptions {
  public:
    // `folder` may be empty or missing: then nothing is made from a description.
    explicit ToyDescriptions(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The folder beside an assets folder of a checkout (ROOT/tools/toys for ROOT/assets), when it is there.
    static std::filesystem::path besideAssets(const std::filesystem::path& assetsRoot);

    // " (made from tools/toys/car.json, piece 'Wheels')" for a problem of a file made from a
    // description: the model Jatekok/NAME.json or a material under materials/NAME/; `text` is the rest
    // of the problem's line, where the piece's name (or its ring copy's, or a detail's) is looked for.
    // Empty for any other file.
    std::string madeFrom(const std::string& file, const std::string& text) const;

  private:
    std::filesystem::path folder_;
};
