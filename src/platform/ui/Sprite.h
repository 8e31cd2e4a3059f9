#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/AssetField.h"
#include "platform/ui/Rect.h"

namespace engine {

class Engine;
class Texture;

// A part of a picture to draw in an image: its area of the texture in pixels (from the bottom left, as
// texture coordinates go), the pivot as a fraction of that area, and how many pixels make one unit.
class Sprite {
  public:
    // Null when there is no texture, the area is empty or not inside the picture, or pixelsPerUnit is
    // not above 0.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                          float pixelsPerUnit);
    // The whole picture at an authored path, pivot at its centre, 100 pixels per unit. Null, logged,
    // when the picture does not load.
    static std::shared_ptr<Sprite> load(Engine& engine, const std::string& path);
    // The whole of `texture`, whatever size it turns out to be: the size is asked for only when the
    // sprite is measured or drawn (a texture loaded when used reads its file only then). Null when there
    // is no texture or pixelsPerUnit is not above 0.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, glm::vec2 pivot,
                                         float pixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const;
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The area as texture coordinates, 0..1 across the picture.
    Rect uv() const;
    // The picture's path for a sprite loaded as an asset; empty for one made at run time.
    const std::string& assetPath() const { return assetPath_; }

    // Made by the functions above only (the key is theirs); public for make_shared, which lays the
    // sprite and its count out in one allocation.
    struct Key {
      private:
        friend class Sprite;
        Key() = default;
    };
    Sprite(Key, std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
           std::string assetPath);

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool whole_ = false;  // rect_ is the texture's whole size, asked for when needed
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    std::string assetPath_;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> : AssetField<Sprite> {};

}  // namespace engine
