#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/AssetField.h"
#include "platform/ui/Rect.h"

namespace engine {

class Engine;
class Texture;

// A part of a picture to draw in an image: its area of the texture in pixels (from the bottom left, as
// texture coordinates go), the pivot as a fraction of that area, and how many pixels make one unit.
//
// A sprite with a border is drawn in nine slices: its corners keep their size in units whatever the
// size of the rect it fills, its edges stretch one way and its middle both, so that a rounded button
// keeps its round corners at every size instead of having them stretched and blurred. When the rect
// is too small for two corners across or up, all four shrink alike, so that a pill whose border is
// larger than half its height keeps half-circle ends.
class Sprite {
  public:
    // One slice to draw: where on the screen and which part of the picture, 0..1 across it.
    struct Slice {
        Rect screen;
        Rect uv;
    };

    // Null when there is no texture, the area is empty or not inside the picture, or pixelsPerUnit is
    // not above 0.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                          float pixelsPerUnit);
    // The whole picture at an authored path, pivot at its centre, 100 pixels per unit; or, for a path
    // ending in ".json", the sprite that file describes:
    //   {"picture": "textures/button.png", "border": [left, bottom, right, top], "pixelsPerUnit": 0.16}
    // (the border in the picture's pixels, pixelsPerUnit optional). Null, logged, when the picture
    // does not load or the description is wrong.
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
    // Left, bottom, right and top border in the picture's pixels; all 0 for a sprite drawn whole.
    glm::vec4 border() const { return border_; }

    // The slices that fill `screen` (pixels) at `pixelsPerUnit` screen pixels per unit: the whole
    // sprite once without a border, otherwise the nine slices that have an area.
    std::vector<Slice> slices(const Rect& screen, float pixelsPerUnit) const;

    // Made by the functions above only (the key is theirs); public for make_shared, which lays the
    // sprite and its count out in one allocation.
    struct Key {
      private:
        friend class Sprite;
        Key() = default;
    };
    Sprite(Key, std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
           std::string assetPath, glm::vec4 border = glm::vec4(0.0f));

  private:
    static std::shared_ptr<Sprite> loadDescribed(Engine& engine, const std::string& path);

    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool whole_ = false;  // rect_ is the texture's whole size, asked for when needed
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    std::string assetPath_;
    glm::vec4 border_;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> : AssetField<Sprite> {};

}  // namespace engine
