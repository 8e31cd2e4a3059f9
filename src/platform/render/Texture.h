#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetField.h"

namespace engine {

class Engine;
class Files;
class Log;

// A picture to draw with: width × height pixels of 8-bit red, green, blue, alpha, rows from the top down.
// The pixels never change once the texture exists, so a backend may upload it once and keep it for as
// long as the texture lives. Texture coordinates put (0, 0) at the picture's bottom-left corner, so the
// first row of pixels() is the top of the picture at v = 1.
//
// A picture loaded from a file reads only the file's header at first, and the whole file, decoded, the
// first time its pixels are asked for: a list of a thousand toys loads its pictures at once but draws
// only the few in view.
class Texture {
  public:
    // The picture at an authored path under the assets root ("textures/arrow.png"). Null when the path is
    // refused or the file is no picture the decoder reads (its header is checked here), logged with the
    // path. Should its pixels turn out broken when decoded, or the file be gone by then, they read as
    // opaque white, logged then.
    static std::shared_ptr<Texture> load(Engine& engine, const std::string& path);

    // A texture made at run time. Null when the size is not positive or `rgba` does not hold exactly
    // width × height × 4 bytes.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    // Lets the decoded pixels of a picture loaded from a file go, once a backend holds its own copy;
    // pixels() decodes them again when asked. A texture made at run time keeps its pixels.
    void releasePixels() const;
    // Empty for a texture made at run time.
    const std::string& assetPath() const { return assetPath_; }

  private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string assetPath);

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> rgba_;  // empty until decoded, for a picture from a file
    std::filesystem::path file_;              // empty for a texture made at run time
    Files* files_ = nullptr;                  // the engine's, which outlive its assets
    Log* log_ = nullptr;
    std::string assetPath_;
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> : AssetField<Texture> {};

}  // namespace engine
