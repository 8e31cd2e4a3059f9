#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/AssetField.h"

namespace engine {

class Engine;

// A picture to draw with: width × height pixels of 8-bit red, green, blue, alpha, rows from the top down.
// The pixels never change once the texture exists, so a backend may upload it once and keep it for as
// long as the texture lives. Texture coordinates put (0, 0) at the picture's bottom-left corner, so the
// first row of pixels() is the top of the picture at v = 1.
//
// A picture loaded from a file reads only the file's header at first, and the whole file, decoded, the
// first time its pixels are asked for: a list of a thousand toys loads its pictures at once but draws
// only the few in view. Loaded "when used", it does not even read the header until its size is asked.
class Texture {
  public:
    // The picture at an authored path under the assets root ("textures/arrow.png"). Null when the path is
    // refused or the file is no picture the decoder reads (its header is checked here), logged with the
    // path. Should its pixels turn out broken when decoded, or the file be gone by then, they read as
    // opaque white, logged then.
    static std::shared_ptr<Texture> load(Engine& engine, const std::string& path);
    // The same picture with nothing read but whether its file is there (null, logged, when the path is
    // refused or the file is missing): its header is read when its size is first asked for, for lists
    // of ten thousand pictures of which a few are seen. A file that turns out no picture then reads as
    // one opaque white pixel, logged.
    static std::shared_ptr<Texture> loadWhenUsed(Engine& engine, const std::string& path);
    // The same for one of many pictures of a folder, whose file names `folderFiles` holds
    // (Files::fileNames), so that no picture's file is looked for on its own.
    static std::shared_ptr<Texture> loadWhenUsed(Engine& engine, const std::string& path,
                                                 const std::unordered_set<std::string>& folderFiles);

    // A texture made at run time. Null when the size is not positive or `rgba` does not hold exactly
    // width × height × 4 bytes.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return size().x; }
    int height() const { return size().y; }
    const std::vector<std::uint8_t>& pixels() const;
    // Lets the decoded pixels of a picture loaded from a file go, once a backend holds its own copy;
    // pixels() decodes them again when asked. A texture made at run time keeps its pixels.
    void releasePixels() const;
    // Empty for a texture made at run time.
    const std::string& assetPath() const { return assetPath_; }

    // Made by the functions above only (the key is theirs); public for make_shared, which lays the
    // texture and its count out in one allocation.
    struct Key {
      private:
        friend class Texture;
        Key() = default;
    };
    Texture(Key, int width, int height, std::vector<std::uint8_t> rgba, std::string assetPath);

  private:
    static std::shared_ptr<Texture> fromFile(Engine& engine, int width, int height, const std::string& path);
    // The file's first `count` bytes, or all of it when `count` is 0.
    std::optional<std::vector<std::uint8_t>> read(std::size_t count) const;
    // The size, from the file's header the first time for a texture loaded when used.
    glm::ivec2 size() const;

    mutable int width_;  // 0 until the header is read, for a texture loaded when used
    mutable int height_;
    mutable std::vector<std::uint8_t> rgba_;  // empty until decoded, for a picture from a file
    // The engine whose assets hold the file, which outlives its assets; null for a texture made at run
    // time. The file is found again from the asset path when it is read: ten thousand toy pictures
    // need not keep a second path each.
    Engine* engine_ = nullptr;
    std::string assetPath_;
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> : AssetField<Texture> {};

}  // namespace engine
